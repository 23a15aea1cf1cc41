#pragma once

#include "engine/core/Component.h"
#include "game/character/PassedByWeapons.h"

namespace engine {
class ComponentRegistry;
}

namespace game {

// A boss that thrown weapons hit: a weapon entering its trigger is removed and completes the
// boss's Quest with the thrower as achiever (the boss stage manager counts these as hits).
// Weapons pass bosses (PassedByWeapons): they neither stick nor break on one, so the boss
// alone decides about the hit.
class Boss : public engine::Component, public PassedByWeapons {
 public:
  void OnTriggerEnter2D(engine::Collider2D& other) override;

  static void Register(engine::ComponentRegistry& registry);
};

}  // namespace game
