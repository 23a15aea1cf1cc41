#pragma once

#include "engine/core/Component.h"

namespace engine {
class ComponentRegistry;
}

namespace game {

// Carried by the object that may finish a stage: the player's own ninja (from its scene in
// single-player; added at run time to the local ninja only in online matches).
class SuccessContactSubject : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);
};

// The finish marker: when an object carrying SuccessContactSubject enters its trigger or
// starts touching it, reports success with the local nickname.
class SuccessContactObserver : public engine::Component {
 public:
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  void Touched(const engine::Collider2D& other);
};

}  // namespace game
