#pragma once

#include <string_view>

namespace engine {
class ComponentRegistry;
class Engine;
}  // namespace engine

namespace game {

// Template of the networked weapon (NetworkView on its root) and of the pooled single-player copy.
inline constexpr std::string_view WEAPON_TEMPLATE = "Weapon";
inline constexpr std::string_view POOLED_WEAPON_TEMPLATE = "PooledWeapon";

// Registers Weapon, ObjectPool and WeaponPool for data.
void RegisterWeaponComponents(engine::ComponentRegistry& registry);
// Registers the components with the global registry (the weapon templates are data files).
void InstallWeapons(engine::Engine& engine);

}  // namespace game
