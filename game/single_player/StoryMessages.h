#pragma once

#include <string_view>

namespace game::story_messages {

// Toasts of the story stage, exactly as the player sees them.
inline constexpr std::string_view SKIN_RECEIVED = "금별 스킨을 받았습니다";
inline constexpr std::string_view SEASON_TWO_OPENED = "시즌 2가 열렸습니다";
inline constexpr std::string_view SILVER_RECEIVED = "500실버를 받았습니다.";
inline constexpr std::string_view GOLD_RECEIVED = "1000골드를 받았습니다.";
inline constexpr std::string_view MULTIPLAYER_UNLOCKED = "멀티플레이 자격이 주어졌습니다";

// Localization key of a stage's introduction: "start" + display code ("start1-1").
inline constexpr std::string_view START_KEY_PREFIX = "start";

}  // namespace game::story_messages
