#pragma once

#include <random>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class ComponentRegistry;
}  // namespace engine

namespace game {

// A sword thrower. After a random pause it throws one local copy of the template `Weapon` (a
// Sword) from its side, in the direction its sprite faces: right when the sprite is flipped
// horizontally, left otherwise. `isStopped` suspends the pauses; Attack() still throws, so a
// boss stage manager can make it attack on its own rhythm.
class AttackEnemy : public engine::Component {
 public:
  static constexpr float FIRST_ATTACK_DELAY = 2.0f;  // seconds after creation
  static constexpr const char* ATTACK_TRIGGER = "Attack";

  std::string Weapon;      // template of the projectile; its root carries a Sword
  float Velocity = 4.0f;   // projectile speed, units per second
  float randomMin = 1.0f;  // bounds of the random pause between attacks, seconds
  float randomMax = 3.0f;
  bool isStopped = false;  // never attacks by itself
  float halfWidth = 0.0f;  // half the width of its box collider, computed when it starts
  engine::Ref<engine::Animator> animator;
  float timer = FIRST_ATTACK_DELAY;

  // Throws one sword now and draws the next pause.
  void Attack();
  // +1 when it faces right (its sprite is flipped horizontally), -1 otherwise.
  float Facing() const;

  void Start() override;
  void Update() override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  float NextPause();
};

}  // namespace game
