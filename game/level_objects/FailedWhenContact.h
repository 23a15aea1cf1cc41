#pragma once

#include "engine/core/Component.h"

namespace engine {
class ComponentRegistry;
}

namespace game {

// A deadly surface. As a solid: a weapon that hits it destroys itself, and a ninja touching
// it fails. As a trigger: a ninja inside it fails, weapons pass. Both on entry and on every
// physics step the contact lasts, so a ninja left on it fails again each step.
class FailedWhenContact : public engine::Component {
 public:
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnCollisionStay2D(const engine::Collision2D& collision) override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerStay2D(engine::Collider2D& other) override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  static void Hit(const engine::Collider2D& other);
  static void Inside(const engine::Collider2D& other);
};

}  // namespace game
