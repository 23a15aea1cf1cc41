#pragma once

#include <cstddef>
#include <cstdint>

namespace protocol {

// Version of the wire format. A client says it in Hello; the server refuses any other.
inline constexpr std::uint16_t PROTOCOL_VERSION = 2;

// Size limits. The decoder refuses anything larger, so no field can make a peer allocate
// more than these bounds allow.
namespace limits {
inline constexpr std::size_t PACKET_BYTES = 64 * 1024;        // one transport packet (one or more messages)
inline constexpr std::size_t MESSAGE_BYTES = 32 * 1024;       // one message inside a packet
inline constexpr std::size_t UNRELIABLE_PACKET_BYTES = 1200;  // batches of state messages stay under one datagram
inline constexpr std::size_t TEXT_BYTES = 4096;               // a string value (chat lines, nicknames in data)
inline constexpr std::size_t NAME_BYTES = 128;                // room, lobby, scene and template names
inline constexpr std::size_t NICKNAME_BYTES = 64;
inline constexpr std::size_t VERSION_BYTES = 64;        // the game version string
inline constexpr std::size_t KEY_BYTES = 64;            // property keys and remote method names
inline constexpr std::size_t MESSAGE_TEXT_BYTES = 256;  // error messages
inline constexpr std::size_t FILTER_BYTES = 1024;       // a lobby filter expression
inline constexpr std::size_t ARRAY_ELEMENTS = 256;
inline constexpr std::size_t MAP_ENTRIES = 128;
inline constexpr std::size_t VALUE_DEPTH = 8;                  // arrays and maps nested in each other
inline constexpr std::size_t STATE_ENTRIES = 128;              // views in one state message
inline constexpr std::size_t TARGET_ACTORS = 64;               // explicit receivers of an event
inline constexpr std::size_t ROOM_LIST_ENTRIES = 256;          // rooms in one room-list message
inline constexpr std::size_t ROOM_MEMBERS = 32;                // members in one room
inline constexpr std::size_t LOBBY_PROPERTIES = 32;            // keys a room lists in its lobby
inline constexpr std::size_t ROOM_PROPERTIES_BYTES = 6144;     // a room's properties, encoded
inline constexpr std::size_t PLAYER_PROPERTIES_BYTES = 512;    // one member's properties, encoded
inline constexpr std::size_t DESTROYED_VIEWS = 4096;           // view ids in one destroy notice
inline constexpr std::size_t INSTANTIATION_DATA_BYTES = 1024;  // an object's instantiation data, encoded (it is cached)
// A message the server relays gains a few fields on the way (the sender, the owner, a time);
// what clients send for relaying stays this far below MESSAGE_BYTES so the relay always fits.
inline constexpr std::size_t RELAYED_MESSAGE_BYTES = MESSAGE_BYTES - 64;
}  // namespace limits
// With these bounds a JoinedRoom message (room properties, 32 listed keys, 32 members with
// their properties) always fits in MESSAGE_BYTES.
static_assert(limits::ROOM_PROPERTIES_BYTES + limits::LOBBY_PROPERTIES * (limits::KEY_BYTES + 2) +
                  limits::ROOM_MEMBERS * (limits::PLAYER_PROPERTIES_BYTES + limits::NICKNAME_BYTES + 8) +
                  4 * limits::NAME_BYTES <
              limits::MESSAGE_BYTES);

// View ids: a scene's own views use 1 .. VIEW_ID_BLOCK - 1; views created through the service
// use actor × VIEW_ID_BLOCK + n (n from 1), so every member allocates ids of its own and they are
// unique in the room for as long as it lives.
inline constexpr std::int32_t VIEW_ID_BLOCK = 100000;
inline constexpr std::int32_t MAX_ACTOR = 21000;  // actor numbers above this would overflow view ids

}  // namespace protocol
