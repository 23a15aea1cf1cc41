#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

// How the story stage writes its run time.
struct StoryTimerText {
  // The general numeric form: at most 7 significant digits, a point as decimal separator,
  // no trailing zeros ("12.3456", "0.01666667", "3").
  static std::string General(float seconds);
  // What the running timer shows for a general form: the text cut after its second decimal
  // when it has more than two ("12.3456" -> "12.34"); nullopt when it has two or fewer, so
  // the timer keeps what it showed.
  static std::optional<std::string> Running(std::string_view general);
  // The clear window's "0.00" form: two decimals, rounded half away from zero on the
  // general form's digits (12.3456 -> "12.35", 0.125 -> "0.13", 3 -> "3.00").
  static std::string TwoDecimals(float seconds);
};

}  // namespace game
