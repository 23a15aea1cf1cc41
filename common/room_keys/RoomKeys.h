#pragma once

#include <array>
#include <string_view>

// The names of the room and player properties, defined once: the game writes and reads them,
// the room server reads the reserved ones (docs/protocol.md).
namespace common::room_keys {

// Room properties.
inline constexpr std::string_view MODE = "mode";        // int: 0 racing, 1 survival
inline constexpr std::string_view MAP = "map";          // int: map index, 0 = random
inline constexpr std::string_view IS_TEAM = "isTeam";   // bool
inline constexpr std::string_view IS_TRAP = "isTrap";   // bool
inline constexpr std::string_view PLAYERS = "players";  // int: members who play
inline constexpr std::string_view CREATOR_RANK = "C0";  // int: ranked room creator's rating
inline constexpr std::string_view CREATOR_ID = "C1";    // string: ranked room creator's backend id
// Reserved room properties, which the server reads itself. PASSWORD: a string; when not
// empty, a join must send the same password; never sent to anyone, the lobby list says only
// whether a room has one. BANNED: a string of nicknames, each followed by ","; those nicknames
// cannot join the room.
inline constexpr std::string_view PASSWORD = "password";
inline constexpr std::string_view BANNED = "banned";
inline constexpr std::array<std::string_view, 2> RESERVED{PASSWORD, BANNED};

// Player properties.
inline constexpr std::string_view LEVEL = "level";         // int, 1 when missing
inline constexpr std::string_view TEAM = "team";           // int
inline constexpr std::string_view READY = "ready";         // bool
inline constexpr std::string_view IS_PLAYER = "isPlayer";  // bool, true when missing
inline constexpr std::string_view DEATH = "death";         // int
inline constexpr std::string_view END = "end";             // bool
inline constexpr std::string_view OUT = "out";             // bool
inline constexpr std::string_view RANK = "rank";           // int

// Whether the room server reads the room property `key` itself (PASSWORD or BANNED).
bool IsReserved(std::string_view key);

}  // namespace common::room_keys
