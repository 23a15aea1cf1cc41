#pragma once

#include "engine/base/Vector.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider2D;
class ComponentRegistry;
}  // namespace engine

namespace game {

class StonePool;

// A falling stone. A weapon entering it removes it; a ninja entering it fails, and the stone
// goes; it passes objects on the "Enemy" layer and goes on anything else. Removal returns it
// to its pool or, without one (a networked stone), deals one hit with no attacker to its own
// Hittable (the Destroyable of its template). Once removed it ignores contacts until it is
// dropped again.
class DroppedStone : public engine::Component {
 public:
  engine::Ref<StonePool> Pool;  // null when it was not taken from a pool

  // Called by the pool: remembers it and drops the stone at `position`, unturned and still.
  void InitWithPool(StonePool& pool, engine::Vec3 position);
  void DestroySelf();
  bool IsRemoved() const { return removed_; }

  void OnTriggerEnter2D(engine::Collider2D& other) override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  bool removed_ = false;
};

}  // namespace game
