#pragma once

namespace engine {
class ComponentRegistry;
class Engine;
}  // namespace engine

namespace game {

// Registers the sudden attacks (SuddenBoltAttack, SuddenThornAttack, SuddenStoneAttack,
// SuddenFireAttack) and SuddenBlock for data.
void RegisterSuddenAttackComponents(engine::ComponentRegistry& registry);
// Registers them with the global registry, which the data templates and maps read.
void InstallMatches(engine::Engine& engine);

}  // namespace game
