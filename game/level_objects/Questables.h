#pragma once

#include "engine/core/Component.h"

namespace engine {
class ComponentRegistry;
}

namespace game {

// Completes its object's Quest (with nobody as achiever) when a ninja enters its trigger or
// starts touching it.
class ContactQuestable : public engine::Component {
 public:
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  void Touched(const engine::Collider2D& other) const;
};

// Completes its object's Quest, with the thrower as achiever, when a thrown weapon enters its
// trigger.
class WeaponQuestable : public engine::Component {
 public:
  void OnTriggerEnter2D(engine::Collider2D& other) override;

  static void Register(engine::ComponentRegistry& registry);
};

}  // namespace game
