#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// Registers the rank windows' components (RankTierWindow, ScoreWindow) by name.
void RegisterRanksComponents(engine::ComponentRegistry& registry);

}  // namespace game
