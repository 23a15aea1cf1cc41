#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

// What travels with a success or a quest step: the display name of the player who achieved
// it, or nobody in particular.
using Achiever = std::optional<std::string>;

// A name as achiever; an empty name (a single-player weapon's owner, no nickname) is nobody.
inline Achiever NameOrNobody(std::string_view name) {
  if (name.empty()) return std::nullopt;
  return std::string(name);
}

}  // namespace game
