#pragma once

#include <string_view>

#include "engine/base/Vector.h"
#include "game/character/ObjectPool.h"

namespace game {

// Template of the stones a StonePool drops: a falling trigger with a DroppedStone.
inline constexpr std::string_view POOLED_STONE_TEMPLATE = "Enemies/PooledStone";

// The stones of a spawner: a pool of pooled-stone instances, each dropped where asked and
// back in the pool after its first contact.
class StonePool : public ObjectPool {
 public:
  StonePool() { prefab = std::string(POOLED_STONE_TEMPLATE); }

  // Takes a stone (a new copy when none waits) and drops it at `position`, unturned and still;
  // it then falls under its body's gravity. Null when the pool cannot build one or the
  // instance carries no DroppedStone (logged).
  engine::GameObject* InitStone(engine::Vec3 position);

  static void Register(engine::ComponentRegistry& registry);
};

}  // namespace game
