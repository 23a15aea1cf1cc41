/*
 * Named localization keys for the texts of a waiting room: button captions, player states, the
 * room's info line and the notices shown to a player. The constants hold keys, not display text,
 * so each has to go through a localization lookup before it reaches a label. They are views of
 * string literals, which live as long as the program, so a view may be kept without copying the
 * characters. A key's spelling has to match its locale entry exactly.
 */
#pragma once

#include <string_view>

// Localization keys of the waiting room (assets/locale/ko.json).
namespace game::room_texts {

inline constexpr std::string_view MASTER = "wroom_master";      // the master client's state
inline constexpr std::string_view READY = "wroom_ready_state";  // a ready player's state
inline constexpr std::string_view START_BUTTON = "wroom_start_button";
inline constexpr std::string_view READY_BUTTON = "wroom_ready_button";
inline constexpr std::string_view SPECTATE_BUTTON = "wroom_spectate_button";
inline constexpr std::string_view RELEASE_BUTTON = "wroom_release_button";
inline constexpr std::string_view TEAM_A = "wroom_team_a", TEAM_B = "wroom_team_b";
// The placeholders are positional: arguments are passed in this order, whatever order a
// translation puts them in.
inline constexpr std::string_view INFO = "wroom_info";  // {0} mode {1} trap {2} solo/team {3} capacity
inline constexpr std::string_view SURVIVAL = "wroom_survival", RACING = "wroom_racing";
inline constexpr std::string_view TRAP_MATCH = "wroom_trap_match", NO_TRAP = "wroom_no_trap";
inline constexpr std::string_view SOLO = "wroom_solo", TEAM = "wroom_team";
inline constexpr std::string_view READY_LOCKED = "wroom_ready_locked";
inline constexpr std::string_view PLAYERS_FULL = "wroom_players_full";
inline constexpr std::string_view SPECTATORS_FULL = "wroom_spectators_full";
inline constexpr std::string_view KICKED = "wroom_kicked";
inline constexpr std::string_view ONLY_MASTER_ROOM = "wroom_only_master_room";  // next map, not the master
inline constexpr std::string_view ONLY_MASTER_MAP = "wroom_only_master_map";    // previous map, not the master
inline constexpr std::string_view MAP_LOCKED = "wroom_map_locked";
inline constexpr std::string_view SETTINGS_LOCKED = "wroom_settings_locked";
inline constexpr std::string_view NO_PLAYER = "wroom_no_player";
inline constexpr std::string_view NOT_READY = "wroom_not_ready";
inline constexpr std::string_view TEAM_RULE = "wroom_team_rule";
// The number is an argument, so one key serves every second of the countdown.
inline constexpr std::string_view COUNTDOWN = "wroom_countdown";  // {0}: seconds
inline constexpr std::string_view STOPPED = "wroom_stopped";
inline constexpr std::string_view LEFT = "wroom_left";  // {0}: the leaver's nickname
inline constexpr std::string_view MASTER_CHANGED = "wroom_master_changed";

}  // namespace game::room_texts
