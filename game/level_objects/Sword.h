#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider2D;
class ComponentRegistry;
class Rigidbody2D;
}  // namespace engine

namespace game {

// A flying sword thrown by an AttackEnemy. It flies level at `Velocity` and passes objects on
// the "Enemy" layer. Anything else removes it through one hit with no attacker on its own
// Hittable (the Destroyable of its template); a ninja it meets also fails the single-player
// stage (no ninja is named, so online match managers ignore it). A thrown weapon removes it
// without failing anyone.
class Sword : public engine::Component {
 public:
  float Velocity = 0.0f;  // horizontal speed, signed
  engine::Ref<engine::Rigidbody2D> body;

  void Awake() override;
  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

  static void Register(engine::ComponentRegistry& registry);
};

}  // namespace game
