#include "game/backend/NicknameRule.h"

#include "common/backend_api/DisplayNameRule.h"
#include "game/backend/BackendMessages.h"

namespace game {

std::optional<std::string_view> NicknameRule::Check(std::string_view text) {
  using common::backend_api::DisplayNameProblem;
  const std::optional<DisplayNameProblem> problem = common::backend_api::CheckDisplayName(text);
  if (!problem) return std::nullopt;
  return *problem == DisplayNameProblem::Characters ? backend_messages::NICKNAME_SPECIAL_CHARACTERS
                                                    : backend_messages::NICKNAME_LENGTH;
}

}  // namespace game
