/*
 * Turns contacts into quest reports. Each handler first checks what touched the object, then looks
 * up the Quest beside it and completes it. Nothing remembers earlier contacts, so a ninja who
 * leaves and returns reports the step again.
 */
#include "game/level_objects/Questables.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "game/character/Ninja.h"
#include "game/character/Weapon.h"
#include "game/level_objects/Quest.h"

namespace game {

void ContactQuestable::OnTriggerEnter2D(engine::Collider2D& other) { Touched(other); }

void ContactQuestable::OnCollisionEnter2D(const engine::Collision2D& collision) { Touched(*collision.collider); }

void ContactQuestable::Touched(const engine::Collider2D& other) const {
  if (other.GetComponent<Ninja>() == nullptr) return;
  // The Quest is looked up only after a ninja is recognised, so a missing one is logged at
  // contact, not at start.
  if (Quest* quest = QuestOf(*this, "ContactQuestable")) quest->Completed(std::nullopt);
}

void ContactQuestable::Register(engine::ComponentRegistry& registry) {
  registry.Register<ContactQuestable>("ContactQuestable");
}

void WeaponQuestable::OnTriggerEnter2D(engine::Collider2D& other) {
  const Weapon* weapon = other.GetComponent<Weapon>();
  if (weapon == nullptr) return;
  if (Quest* quest = QuestOf(*this, "WeaponQuestable")) quest->Completed(NameOrNobody(weapon->Owner));
}

void WeaponQuestable::Register(engine::ComponentRegistry& registry) {
  registry.Register<WeaponQuestable>("WeaponQuestable");
}

}  // namespace game
