#pragma once

#include <cstdint>
#include <string>

#include "protocol/Messages.h"
#include "services/room/ServerState.h"

// The game's rules the server enforces on a member, read from the tables of common/room_keys:
// who may send a remote method, what a member may write in its own player properties, and
// whose nickname a networked object's instantiation data names. The server stays generic: the
// tables say which names the rules apply to. Each check returns false and says why.
namespace roomserver {

// Whether `member` plays: its "isPlayer" is not false.
bool IsPlayer(const Member& member);
// Whether `room` plays in teams: its "isTeam" is true.
bool IsTeamRoom(const Room& room);

// Whether the room runs `member`'s ninja: a player whose ninja's view is the room's (owner 0),
// as a player's ninja is while his application is in the background. The master client then
// counts that player's deaths.
bool RoomRunsNinjaOf(const Room& room, const Member& member);

// `sender` sending `method` with `args` in `room`.
bool MaySendRpc(const Room& room, const Peer& sender, const std::string& method, const protocol::ValueArray& args,
                std::string& why);

// `member` writing `value` (null: removing) under `key` of its own properties. Keys without a
// rule are free. `serverCapacity`: the server's members per room.
bool MayWriteOwnProperty(const Room& room, const Member& member, const std::string& key, const protocol::Value& value,
                         std::uint8_t serverCapacity, std::string& why);

// `sender` creating `message` (a non-room object) in `room`.
bool MayInstantiate(const Room& room, const Peer& sender, const protocol::Instantiate& message, std::string& why);

}  // namespace roomserver
