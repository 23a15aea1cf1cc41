/*
 * Expands numbered placeholders in one pass from left to right, so braces inside an inserted
 * argument are not expanded again.
 */
#include "common/text/Placeholders.h"

namespace common::text {

std::string FillPlaceholders(std::string_view pattern, const std::vector<std::string>& arguments) {
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '{') {
      const std::size_t close = pattern.find('}', i);
      // One to three characters between the braces: "{}" and "{1000}" stay as text, and stoul
      // cannot overflow.
      if (close != std::string_view::npos && close > i + 1 && close - i <= 4) {
        const std::string_view digits = pattern.substr(i + 1, close - i - 1);
        if (digits.find_first_not_of("0123456789") == std::string_view::npos) {
          const std::size_t index = std::stoul(std::string(digits));
          if (index < arguments.size()) {
            out += arguments[index];
            i = close;
            continue;
          }
        }
      }
    }
    out += pattern[i];
  }
  return out;
}

}  // namespace common::text
