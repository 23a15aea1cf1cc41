#pragma once

#include <string_view>

namespace game::training_texts {

// Labels of the tool buttons: each names what the next press will do.
inline constexpr std::string_view INVINCIBLE_ON = "무적모드 켜기";
inline constexpr std::string_view INVINCIBLE_OFF = "무적모드 끄기";
inline constexpr std::string_view TELEPORT_ON = "순간이동 켜기";
inline constexpr std::string_view TELEPORT_OFF = "순간이동 끄기";
inline constexpr std::string_view KUNAI_ON = "수리검 무한 켜기";
inline constexpr std::string_view KUNAI_OFF = "수리검 무한 끄기";
inline constexpr std::string_view RESPAWN_POINT = "부활지점 옮기기";

// The message box while a new respawn point is awaited.
inline constexpr std::string_view TOUCH_RESPAWN_POINT = "새로운 부활지점을 터치해주세요";
// The message box when the stage could not be set up.
inline constexpr std::string_view STAGE_NOT_LOADED = "훈련장을 불러오지 못했습니다";

// The pause window.
inline constexpr std::string_view PAUSE_TITLE = "일시정지";
inline constexpr std::string_view CONTINUE = "계속하기";
inline constexpr std::string_view RESTART = "다시하기";
inline constexpr std::string_view STORY = "실전 도전";
inline constexpr std::string_view HOME = "홈으로";

}  // namespace game::training_texts
