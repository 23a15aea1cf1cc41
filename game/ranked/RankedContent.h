#pragma once

namespace engine {
class Engine;
}

namespace game {

// Registers the ranked search window's component, so that its template
// (RankGameWindow::TEMPLATE, read from assets/UI/Ranked/ by the data loader) builds.
void InstallRanked(engine::Engine& engine);

}  // namespace game
