/*
 * Lets thrown weapons damage the object this sits on. A trigger contact is filtered for a Weapon,
 * and its owner's name is passed on with the hit.
 */
#include "game/level_objects/WeaponDestroyable.h"

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "game/character/Weapon.h"
#include "game/level_objects/Hittable.h"

namespace game {

void WeaponDestroyable::OnTriggerEnter2D(engine::Collider2D& other) {
  const Weapon* weapon = other.GetComponent<Weapon>();
  if (weapon == nullptr) return;
  // The Hittable is looked up on this object, not on the weapon, which is not changed here.
  Hittable* target = GetComponent<Hittable>();
  if (target == nullptr) {
    engine::Log::Error("WeaponDestroyable on '" + gameObject().Name() + "': the object has nothing that takes hits");
    return;
  }
  target->Attacked(NameOrNobody(weapon->Owner));
}

void WeaponDestroyable::Register(engine::ComponentRegistry& registry) {
  registry.Register<WeaponDestroyable>("WeaponDestroyable");
}

}  // namespace game
