#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// Registers the boss stages' scene components (Map25Manager, Map26Manager) for data; the boss
// maps carry them.
void RegisterBossStageComponents(engine::ComponentRegistry& registry);

}  // namespace game
