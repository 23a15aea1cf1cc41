#include "game/level_objects/Boss.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "game/character/Weapon.h"
#include "game/level_objects/Quest.h"

namespace game {

void Boss::OnTriggerEnter2D(engine::Collider2D& other) {
  Weapon* weapon = other.GetComponent<Weapon>();
  // A weapon already removed (by another collider of the boss in the same step) hits once.
  if (weapon == nullptr || !other.IsActiveAndEnabled() || !weapon->gameObject().ActiveInHierarchy()) return;
  const std::string owner = weapon->Owner;
  weapon->DestroySelf();
  if (Quest* quest = QuestOf(*this, "Boss")) quest->Completed(NameOrNobody(owner));
}

void Boss::Register(engine::ComponentRegistry& registry) { registry.Register<Boss>("Boss"); }

}  // namespace game
