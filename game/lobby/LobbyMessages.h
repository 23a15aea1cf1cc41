/*
 * Names the localization keys that the lobby looks up for its labels, filter options and toasts,
 * so that no displayed text stands in code. Keys whose text has placeholders such as {0} go
 * through Localization::Format with their values in that order; the others are fetched with
 * Localization::Get.
 */
#pragma once

#include <string_view>

namespace game::lobby_messages {

// Localization keys of the lobby's and the room window's texts and toasts.
inline constexpr std::string_view VERSION = "lobby_version";  // "Ver. {0}": the application's version
// With 12 players online and 5 of them in rooms, {0} is 12 and {1} is 7.
inline constexpr std::string_view STATUS = "lobby_status";    // {0} players online, {1} of them waiting
// The two mode names also serve as choices 1 and 2 of the lobby's mode filter.
inline constexpr std::string_view MODE_RACING = "lobby_mode_racing";
inline constexpr std::string_view MODE_SURVIVAL = "lobby_mode_survival";
inline constexpr std::string_view TRAP_MATCH = "lobby_trap_match";
inline constexpr std::string_view TEAM_MATCH = "lobby_team_match";
inline constexpr std::string_view SOLO_MATCH = "lobby_solo_match";
inline constexpr std::string_view PLAYERS = "lobby_players";        // {0} players / {1} seats
inline constexpr std::string_view SPECTATORS = "lobby_spectators";  // {0} spectators
// The FILTER_ALL keys label choice 0 of their dropdowns, the value a filter also takes when its
// dropdown is absent.
inline constexpr std::string_view FILTER_ALL_MODES = "lobby_filter_all_modes";
inline constexpr std::string_view FILTER_ALL_TRAPS = "lobby_filter_all_traps";
inline constexpr std::string_view FILTER_NO_TRAP = "lobby_filter_no_trap";
inline constexpr std::string_view FILTER_ALL_TEAMS = "lobby_filter_all_teams";

// Join refusals: a ban and a wrong password have their own text, other error codes share
// JOIN_FAILED.
inline constexpr std::string_view BANNED = "lobby_banned";
inline constexpr std::string_view WRONG_PASSWORD = "lobby_wrong_password";
inline constexpr std::string_view SAME_NICKNAME = "lobby_same_nickname";
inline constexpr std::string_view JOIN_FAILED = "lobby_join_failed";
inline constexpr std::string_view CREATE_FAILED = "lobby_create_failed";
// Shown when the create button is pressed before the service is connected and ready.
inline constexpr std::string_view CONNECTING = "lobby_connecting";

inline constexpr std::string_view WINDOW_CREATE_TITLE = "room_window_create_title";
inline constexpr std::string_view WINDOW_MODIFY_TITLE = "room_window_modify_title";
inline constexpr std::string_view WINDOW_CREATE = "room_window_create";
inline constexpr std::string_view WINDOW_APPLY = "room_window_apply";
inline constexpr std::string_view PLAYERS_OPTION = "room_window_players_option";  // {0}: the count
inline constexpr std::string_view DEFAULT_TITLE = "room_title_default";           // {0}: the nickname
inline constexpr std::string_view TITLE_TOO_LONG = "room_title_too_long";
inline constexpr std::string_view TITLE_SPECIAL_CHARACTERS = "room_title_special_characters";
inline constexpr std::string_view MODIFY_MASTER_ONLY = "room_modify_master_only";
inline constexpr std::string_view MODIFY_AFTER_START = "room_modify_after_start";
inline constexpr std::string_view MODIFY_BELOW_PLAYERS = "room_modify_below_players";

}  // namespace game::lobby_messages
