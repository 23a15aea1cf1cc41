#pragma once

#include <optional>
#include <string_view>

namespace game {

// The nickname rule (common/backend_api/DisplayNameRule.h) the name windows apply before
// CreateUser and ChangeNickName, with the message each problem shows. Returns the message,
// or nullopt for an acceptable name.
struct NicknameRule {
  static std::optional<std::string_view> Check(std::string_view text);
};

}  // namespace game
