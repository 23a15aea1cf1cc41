#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The names of the room and player properties, the remote methods and the networked templates
// the room server checks, defined once: the game writes and reads them, the room server holds
// members to the rules below (docs/protocol.md, "Who may do what").
namespace common::room_keys {

// The lobby of ranked rooms (filter kind). The server writes CREATOR_ID of its rooms itself.
inline constexpr std::string_view RANK_LOBBY = "rank";

// Room properties.
inline constexpr std::string_view MODE = "mode";         // int: 0 racing, 1 survival
inline constexpr std::string_view MAP = "map";           // int: map index, 0 = random
inline constexpr std::string_view IS_TEAM = "isTeam";    // bool
inline constexpr std::string_view IS_TRAP = "isTrap";    // bool
inline constexpr std::string_view PLAYERS = "players";   // int: members who play
inline constexpr std::string_view CREATOR_RANK = "C0";   // int: ranked room creator's rating
inline constexpr std::string_view CREATOR_ID = "C1";     // string: ranked room creator's backend id
inline constexpr std::string_view MATCH_ID = "matchId";  // string: the running match's id, the server's
// Reserved room properties, which the server reads itself. PASSWORD: a string; when not
// empty, a join must send the same password; never sent to anyone, the lobby list says only
// whether a room has one. BANNED: a string of nicknames, each followed by ","; those nicknames
// cannot join the room.
inline constexpr std::string_view PASSWORD = "password";
inline constexpr std::string_view BANNED = "banned";
inline constexpr std::array<std::string_view, 2> RESERVED{PASSWORD, BANNED};

// Scenes the master loads for the whole room. Loading a match scene begins a match of its kind
// (the server fixes its players and writes MATCH_ID); ROOM_SCENE brings the room back to the
// waiting room and ends it.
inline constexpr std::string_view ROOM_SCENE = "RoomScene";
inline constexpr std::string_view RACING_NORMAL_SCENE = "RacingNormalScene";
inline constexpr std::string_view RACING_RANK_SCENE = "RacingRankScene";
inline constexpr std::string_view SURVIVAL_NORMAL_SCENE = "SurvivalNormalScene";
enum class MatchKind : std::uint8_t {
  Racing,    // a race, solo or in teams; paid in silver by place or side
  Ranked,    // a one-against-one race that changes both ratings
  Survival,  // a solo or team survival match; paid in silver by shared place or side
};
struct MatchScene {
  std::string_view scene;
  MatchKind kind;
  std::int32_t playSeconds;  // the play clock's length: the master's time-out comes no sooner
};
inline constexpr std::array<MatchScene, 3> MATCH_SCENES{{
    {RACING_NORMAL_SCENE, MatchKind::Racing, 180},
    {RACING_RANK_SCENE, MatchKind::Ranked, 180},
    {SURVIVAL_NORMAL_SCENE, MatchKind::Survival, 120},
}};
// The match scene `scene`, or null when loading it begins no match.
const MatchScene* FindMatchScene(std::string_view scene);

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

// Room properties the server alone writes: every member's write of them is refused.
inline constexpr std::array<std::string_view, 1> SERVER_WRITTEN{MATCH_ID};
bool IsServerWritten(std::string_view key);

// The names of the "mode" values, as map paths and the minimum finish times name them; a room
// without "mode" (a ranked room) races.
inline constexpr std::array<std::string_view, 2> MODE_NAMES{"Racing", "Survival"};
std::string_view ModeName(std::int32_t mode);

// The nickname hash, a member's "team" in solo rooms: 32-bit FNV-1a of the UTF-8 bytes (offset
// basis 2166136261, prime 16777619), read as a signed 32-bit integer.
std::int32_t NicknameHash(std::string_view nickname);

// Remote methods whose sender the server checks (the method name is the wire name).
inline constexpr std::string_view ON_TRAP_TIMER = "OnTrapTimer";
inline constexpr std::string_view INIT_GAME = "InitGame";
inline constexpr std::string_view ON_INIT_TIMER = "OnInitTimer";
inline constexpr std::string_view ON_GAME_TIMER = "OnGameTimer";
inline constexpr std::string_view TIME_OUT = "TimeOut";
inline constexpr std::string_view ON_PLAYER_END = "OnPlayerEnd";
inline constexpr std::string_view SUDDEN_ATTACK = "SuddenAttack";
inline constexpr std::string_view REQUEST_INSTALL_TRAP = "RequestInstallTrap";
inline constexpr std::string_view INSTALL_TRAP = "InstallTrap";
inline constexpr std::string_view UPDATE_IS_STARTED = "UpdateIsStarted";
inline constexpr std::string_view TOAST = "Toast";
inline constexpr std::string_view TRY_READY = "TryReady";
inline constexpr std::string_view TRY_SPECTATE = "TrySpectate";
inline constexpr std::string_view CHANGE_TEAM = "ChangeTeam";
inline constexpr std::string_view KICK = "Kick";

// Who may send a remote method.
enum class Sender : std::uint8_t {
  Master,          // the master client alone
  PlayerArgument,  // anyone, when the argument at `argument` is the sender's own player handle
  OwnNickname,     // anyone, when the argument at `argument` is the sender's own nickname
};
struct MethodRule {
  std::string_view method;
  Sender sender;
  std::uint8_t argument = 0;  // PlayerArgument and OwnNickname: which argument names the sender
};
// Methods not listed here may be sent by any member.
inline constexpr std::array<MethodRule, 15> METHOD_RULES{{
    {ON_TRAP_TIMER, Sender::Master},
    {INIT_GAME, Sender::Master},
    {ON_INIT_TIMER, Sender::Master},
    {ON_GAME_TIMER, Sender::Master},
    {TIME_OUT, Sender::Master},
    {TOAST, Sender::Master},
    {UPDATE_IS_STARTED, Sender::Master},
    {KICK, Sender::Master},
    {SUDDEN_ATTACK, Sender::Master},
    {INSTALL_TRAP, Sender::Master},
    {ON_PLAYER_END, Sender::OwnNickname, 0},
    {REQUEST_INSTALL_TRAP, Sender::PlayerArgument, 0},
    {TRY_READY, Sender::PlayerArgument, 0},
    {TRY_SPECTATE, Sender::PlayerArgument, 0},
    {CHANGE_TEAM, Sender::PlayerArgument, 0},
}};
// The rule of `method`, or null when anyone may send it.
const MethodRule* FindMethodRule(std::string_view method);

// Networked templates whose instantiation data names their creator.
inline constexpr std::string_view NINJA_TEMPLATE = "Ninja";    // data [nickname, skin]
inline constexpr std::string_view WEAPON_TEMPLATE = "Weapon";  // data [direction, weapon name, owner nickname]
struct TemplateRule {
  std::string_view prefab;
  std::uint8_t nicknameIndex;  // the data element that must be the creator's own nickname
  bool onePerMember;           // a member holds at most one such object at a time
};
inline constexpr std::array<TemplateRule, 2> TEMPLATE_RULES{{
    {NINJA_TEMPLATE, 0, true},
    {WEAPON_TEMPLATE, 2, false},
}};
// The rule of `prefab`, or null when its data is not checked.
const TemplateRule* FindTemplateRule(std::string_view prefab);

// A member writing its own player properties is held to what the game writes (the master
// client's writes for others are not limited): READY only false (getting ready goes through
// the master's TRY_READY; removing it is clearing it), IS_PLAYER true only while a player seat
// is free, TEAM only TeamFor (or 0 in a team room while it is missing, as its reader writes).
// Player seats: a room's maximum occupancy less SPECTATOR_SEATS.
inline constexpr int SPECTATOR_SEATS = 2;
// The "team" a member takes for itself: the nickname hash in solo rooms, the actor number
// modulo 2 in team rooms.
std::int32_t TeamFor(bool teamRoom, std::int32_t actor, std::string_view nickname);

}  // namespace common::room_keys
