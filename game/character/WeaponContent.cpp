/*
 * Hands one registry to the Register functions of the weapon, the object pool and the weapon pool.
 * InstallWeapons picks the global registry and does not use its engine argument.
 */
#include "game/character/WeaponContent.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "game/character/ObjectPool.h"
#include "game/character/Weapon.h"
#include "game/character/WeaponPool.h"

namespace game {

void RegisterWeaponComponents(engine::ComponentRegistry& registry) {
  Weapon::Register(registry);
  ObjectPool::Register(registry);
  WeaponPool::Register(registry);
}

void InstallWeapons(engine::Engine& /*engine*/) { RegisterWeaponComponents(engine::ComponentRegistry::Global()); }

}  // namespace game
