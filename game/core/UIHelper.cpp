#include "game/core/UIHelper.h"

#include "game/core/Deployment.h"

namespace game {

const std::string& UIHelper::END_PLAYER_ID() { return Deployment::Values().endPlayerId; }

bool UIHelper::IsEndData(std::string_view id) { return !END_PLAYER_ID().empty() && id == END_PLAYER_ID(); }

}  // namespace game
