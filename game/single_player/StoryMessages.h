#pragma once

#include <string_view>

namespace game::story_messages {

// Localization keys of the story stage's toasts.
inline constexpr std::string_view SKIN_RECEIVED = "skin_received";
inline constexpr std::string_view SEASON_TWO_OPENED = "season_two_opened";
inline constexpr std::string_view SILVER_RECEIVED = "silver_received";
inline constexpr std::string_view GOLD_RECEIVED = "gold_received";
inline constexpr std::string_view MULTIPLAYER_UNLOCKED = "multiplayer_unlocked";

// Localization key of a stage's introduction: "start" + display code ("start1-1").
inline constexpr std::string_view START_KEY_PREFIX = "start";

}  // namespace game::story_messages
