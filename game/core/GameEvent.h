/*
 * Keeps the event names as compile-time string views, so that senders and listeners can share one
 * spelling instead of repeating literals. What gets compared is the text of a constant, not its
 * C++ name.
 */
#pragma once

#include <string_view>

namespace game {

// Names of the game-wide events sent through platform::EventBus.
struct GameEvent {
  static constexpr std::string_view ROOM_UPDATED = "ROOM_UPDATED";
  static constexpr std::string_view SHOW_STORY_PANEL = "SHOW_STORY_PANEL";
  static constexpr std::string_view QUEST = "QUEST";
  // This text begins with that of QUEST, so the two can be told apart only by comparing whole
  // names, not prefixes.
  static constexpr std::string_view QUEST_ID = "QUEST_ID";
  // The two leaderboard events keep their older "SCORE" names.
  static constexpr std::string_view MY_BEST_LOADED = "MY_SCORE_LOADED";
  // The literal "WORLD_BEST_LOADED" would not equal this value, so code has to use the constant.
  static constexpr std::string_view WORLD_BEST_LOADED = "WORLD_SCORE_LOADED";
  static constexpr std::string_view NEW_USER = "NEW_USER";
  static constexpr std::string_view USER_UPDATED = "USER_UPDATED";
  static constexpr std::string_view CHARACTER_CHANGED = "CHARACTER_CHANGED";
  static constexpr std::string_view MAP_CHANGED = "MAP_CHANGED";
  static constexpr std::string_view OLD_VERSION = "OLD_VERSION";
  static constexpr std::string_view MULTI_TIME_OUT = "MULTI_TIME_OUT";
  static constexpr std::string_view MULTI_WIN = "MULTI_WIN";
  static constexpr std::string_view MULTI_BLIND = "MULTI_BLIND";
  static constexpr std::string_view PC_LOGIN = "PC_LOGIN";
};

}  // namespace game
