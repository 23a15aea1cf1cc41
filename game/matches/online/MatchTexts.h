/*
 * Names the localization keys that the match code hands to Localization::Get and
 * Localization::Format. Format receives its arguments as a list, {0} first, so the order noted
 * beside a key must match the list at each call.
 */
#pragma once

#include <string_view>

// Localization keys of the match scenes (assets/locale/ko.json).
namespace game::match_texts {

// Argument {1} is itself a localized text: TRAP_CANCEL when a trap is installed, TRAP_INSTALL
// otherwise.
inline constexpr std::string_view TRAP_PLAYER = "match_trap_player";    // {0} seconds {1} attack key's action
inline constexpr std::string_view TRAP_WATCHER = "match_trap_watcher";  // {0} seconds
inline constexpr std::string_view TRAP_CANCEL = "match_trap_cancel", TRAP_INSTALL = "match_trap_install";
// Shown for each announced second; at 0 OnInitTimer replaces it with an empty message.
inline constexpr std::string_view INIT_TIMER = "match_init_timer";  // {0} seconds
inline constexpr std::string_view END_TIMER = "match_end_timer";    // {0} seconds
inline constexpr std::string_view PLAYER_END = "match_player_end";  // {0} the finisher
// OnPlayerLeftRoom chooses between these two by whether the leaver was a player or a spectator.
inline constexpr std::string_view SPECTATOR_LEFT = "match_spectator_left", PLAYER_LEFT = "match_player_left";
inline constexpr std::string_view MASTER_CHANGED = "match_master_changed";
inline constexpr std::string_view EXIT_DODGE = "match_exit_dodge", EXIT_REWARD = "match_exit_reward";
inline constexpr std::string_view ROOM_BUTTON = "match_room_button";          // {0} out {1} members
inline constexpr std::string_view STANDINGS_ENTRY = "match_standings_entry";  // {0} place {1} nickname

inline constexpr std::string_view TRAPS_SOON = "racing_traps_soon";  // {0} seconds
inline constexpr std::string_view TRAPS_REMOVED = "racing_traps_removed";
inline constexpr std::string_view DRAW = "racing_draw";
inline constexpr std::string_view RANK = "racing_rank";  // {0} place
inline constexpr std::string_view WIN = "racing_win", LOSE = "racing_lose";
// Shown from the callback that ClaimSilver gives the backend, not at the moment of the claim.
inline constexpr std::string_view SILVER_PAID = "racing_silver_paid";  // {0} silver

inline constexpr std::string_view MORE_ATTACKS = "survival_more_attacks";
inline constexpr std::string_view SURVIVAL_RANK = "survival_rank";  // {0} JOINT or nothing {1} place
inline constexpr std::string_view JOINT = "survival_joint";
inline constexpr std::string_view DEATHS_ENTRY = "survival_deaths_entry";  // {0} nickname {1} deaths
inline constexpr std::string_view TEAM_DEATHS = "survival_team_deaths";    // {0} red team's deaths {1} blue's

}  // namespace game::match_texts
