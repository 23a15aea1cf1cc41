#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// Registers the enemies (Wandering, AttackEnemy, Sword, Elder, Thief, Boss, DissolveEffect)
// for data.
void RegisterEnemyComponents(engine::ComponentRegistry& registry);

}  // namespace game
