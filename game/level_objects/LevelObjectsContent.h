#pragma once

namespace engine {
class ComponentRegistry;
class Engine;
}  // namespace engine

namespace game {

// Registers the quest step, the quest counters and the reporter components for data.
void RegisterQuestComponents(engine::ComponentRegistry& registry);
// Registers them, the traps, the moving hazards and the enemies with the global registry,
// which the data templates and scenes read.
void InstallLevelObjects(engine::Engine& engine);

}  // namespace game
