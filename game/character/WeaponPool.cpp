/*
 * Throws pooled weapons: InitWeapon takes an object from the pool, checks that it carries a Weapon
 * and lets that component set itself up with the pool, start position, direction, sprite and
 * owner.
 */
#include "game/character/WeaponPool.h"

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "game/character/Weapon.h"

namespace game {

engine::GameObject* WeaponPool::InitWeapon(engine::Vec2 position, float direction, std::string_view sprite,
                                           std::string owner) {
  engine::GameObject* object = Get();
  if (object == nullptr) return nullptr;
  Weapon* weapon = object->GetComponent<Weapon>();
  if (weapon == nullptr) {
    engine::Log::Error("WeaponPool '" + gameObject().Name() + "': '" + prefab + "' carries no Weapon");
    // The object has already been taken from the pool, so it goes back before the null return;
    // otherwise each failed throw would use one up.
    ReturnToPool(*object);
    return nullptr;
  }
  weapon->InitWithPool(*this, position, direction, sprite, std::move(owner));
  return object;
}

void WeaponPool::Register(engine::ComponentRegistry& registry) {
  registry.Register<WeaponPool>(
      "WeaponPool", [](engine::FieldList<WeaponPool>& fields) { fields.Add("prefab", &WeaponPool::prefab); });
}

}  // namespace game
