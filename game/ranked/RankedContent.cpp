/*
 * Puts the ranked window's component into the registry from Global(); the engine passed in is not
 * read.
 */
#include "game/ranked/RankedContent.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "game/ranked/RankGameWindow.h"

namespace game {

void InstallRanked(engine::Engine&) { RankGameWindow::Register(engine::ComponentRegistry::Global()); }

}  // namespace game
