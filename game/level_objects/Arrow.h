#pragma once

#include "engine/base/Vector.h"
#include "engine/core/Ref.h"
#include "game/level_objects/Trap.h"

namespace engine {
class ComponentRegistry;
class Rigidbody2D;
}  // namespace engine

namespace game {

class ArrowPool;

// A bow's arrow: flies level at `velocity` in `direction`, unaffected by gravity. Whatever it
// enters it leaves behind, except the object carrying its own pool and kunai shields, which
// it passes; a ninja it enters fails. Arrows are local: every client shoots its own.
class Arrow : public Trap {
 public:
  engine::Ref<engine::Rigidbody2D> body;
  float direction = 1.0f;       // +1 right, -1 left
  float velocity = 3.0f;        // units per second
  engine::Ref<ArrowPool> Pool;  // null when it was not pooled

  // Places it at `position` at rest with identity rotation, facing the sign of `xScale`.
  void InitWithPool(ArrowPool* pool, engine::Vec3 position, float xScale);

  void Awake() override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  void Remove();
};

}  // namespace game
