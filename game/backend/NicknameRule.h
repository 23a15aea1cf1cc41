#pragma once

#include <optional>
#include <string_view>

namespace game {

// The rule the name windows apply before CreateUser and ChangeNickName: every character a
// letter or digit in the Unicode sense (Hangul syllables are letters), then 3 to 15 UTF-16
// code units. Returns the message to show, or nullopt for an acceptable name.
struct NicknameRule {
  static std::optional<std::string_view> Check(std::string_view text);
};

}  // namespace game
