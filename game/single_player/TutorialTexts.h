#pragma once

#include <string_view>

namespace game::tutorial_texts {

// The pause window.
inline constexpr std::string_view PAUSE_TITLE = "pause_title";
inline constexpr std::string_view CONTINUE = "continue";
inline constexpr std::string_view RESTART = "restart";
inline constexpr std::string_view HOME = "home";
// The clear window.
inline constexpr std::string_view CLEAR_TITLE = "tutorial_clear_title";

}  // namespace game::tutorial_texts
