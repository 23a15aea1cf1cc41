#include "game/single_player/StoryTimerText.h"

#include <cmath>
#include <cstdio>

namespace game {

std::string StoryTimerText::General(float seconds) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(seconds));
  return buffer;
}

std::optional<std::string> StoryTimerText::Running(std::string_view general) {
  const std::size_t point = general.find('.');
  if (point == std::string_view::npos) return std::nullopt;
  // An exponent form ("1e-05") has no point, so it never reaches here.
  if (general.size() - point - 1 <= 2) return std::nullopt;
  return std::string(general.substr(0, point + 3));
}

std::string StoryTimerText::TwoDecimals(float seconds) {
  if (!std::isfinite(seconds)) return "0.00";
  // Round on the decimal digits the general form shows, so a time that reads 0.125 becomes
  // 0.13 whatever its binary value is.
  std::string text = General(std::fabs(seconds));
  if (text.find_first_of("eE") != std::string::npos) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(std::fabs(seconds)));
    text = buffer;
  } else {
    std::size_t point = text.find('.');
    if (point == std::string::npos) {
      point = text.size();
      text += '.';
    }
    while (text.size() < point + 3) text += '0';
    const bool up = text.size() > point + 3 && text[point + 3] >= '5';
    text.erase(point + 3);
    if (up) {
      // Add one hundredth, carrying leftwards over the point.
      std::size_t at = text.size();
      bool carry = true;
      while (carry && at > 0) {
        --at;
        if (text[at] == '.') continue;
        if (text[at] == '9') {
          text[at] = '0';
        } else {
          ++text[at];
          carry = false;
        }
      }
      if (carry) text.insert(text.begin(), '1');
    }
  }
  if (seconds < 0.0f && text != "0.00") text.insert(text.begin(), '-');
  return text;
}

}  // namespace game
