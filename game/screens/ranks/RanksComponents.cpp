/*
 * Hands the caller's registry to both rank windows in turn, and each class registers itself.
 */
#include "game/screens/ranks/RanksComponents.h"

#include "game/screens/ranks/RankTierWindow.h"
#include "game/screens/ranks/ScoreWindow.h"

namespace game {

void RegisterRanksComponents(engine::ComponentRegistry& registry) {
  RankTierWindow::Register(registry);
  ScoreWindow::Register(registry);
}

}  // namespace game
