#pragma once

#include "engine/core/Component.h"

namespace engine {
class ComponentRegistry;
}

namespace game {

// Deals one hit, with the thrower as attacker, to its object's Hittable when a thrown weapon
// enters its trigger.
class WeaponDestroyable : public engine::Component {
 public:
  void OnTriggerEnter2D(engine::Collider2D& other) override;

  static void Register(engine::ComponentRegistry& registry);
};

}  // namespace game
