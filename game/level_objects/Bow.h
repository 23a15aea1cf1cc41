#pragma once

#include "engine/core/Ref.h"
#include "game/level_objects/Trap.h"

namespace engine {
class ComponentRegistry;
}

namespace game {

class ArrowPool;
class Ninja;

// Shoots an arrow every SHOT_PERIOD seconds while active, facing its x scale; the first one
// leaves at once. In a room the client that controls the bow keeps the time and sends
// "ShotArrow" to all, and every client shoots its own local arrow.
class Bow : public Trap {
 public:
  static constexpr float SHOT_PERIOD = 3.0f;  // seconds
  static constexpr float offsetY = 0.07f;     // height of the arrow above the bow's origin

  engine::Ref<ArrowPool> arrowPool;  // the bow's own ArrowPool unless set
  float timer = 0.0f;

  void ShotArrow();

  void Awake() override;
  void Start() override;
  void Update() override;

  static void Register(engine::ComponentRegistry& registry);
};

// A trigger area behind a bow, on a child of it: a ninja inside it that is stunned for more
// than STUN_THRESHOLD seconds (a bomb's blast, a weapon's hit within its first 0.05 s) breaks
// the bow with one hit on the Destroyable up its parent chain, once.
class BowBehind : public engine::Component {
 public:
  static constexpr float STUN_THRESHOLD = 0.35f;  // seconds of stun left

  engine::Ref<Ninja> ninja;
  bool isDestroyed = false;

  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;

  static void Register(engine::ComponentRegistry& registry);
};

}  // namespace game
