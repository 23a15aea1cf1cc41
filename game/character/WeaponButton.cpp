/*
 * Fills the weapon button's two child references. Each is searched for only while it is unset, so
 * calling FindParts before Start, or repeatedly, keeps whatever was found or assigned earlier.
 */
#include "game/character/WeaponButton.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/CircleBar.h"

namespace game {

void WeaponButton::FindParts() {
  if (!Number) Number = gameObject().GetComponentInChildren<engine::Text>(true);
  if (!Circle) Circle = gameObject().GetComponentInChildren<CircleBar>(true);
}

void WeaponButton::Start() { FindParts(); }

void WeaponButton::Register(engine::ComponentRegistry& registry) { registry.Register<WeaponButton>("WeaponButton"); }

}  // namespace game
