#pragma once

#include <string_view>

namespace game::tutorial_texts {

// The pause window.
inline constexpr std::string_view PAUSE_TITLE = "일시정지";
inline constexpr std::string_view CONTINUE = "계속하기";
inline constexpr std::string_view RESTART = "다시하기";
inline constexpr std::string_view HOME = "홈으로";
// The clear window.
inline constexpr std::string_view CLEAR_TITLE = "튜토리얼 완료!";

}  // namespace game::tutorial_texts
