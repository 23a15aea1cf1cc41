#pragma once

#include "engine/base/Vector.h"
#include "game/character/ObjectPool.h"

namespace game {

// The arrows a bow shoots: a pool of copies of its `prefab`, each carrying an Arrow.
class ArrowPool : public ObjectPool {
 public:
  // Takes an arrow (a new copy when none waits) and launches it from `position`, facing the
  // sign of `xScale`. Null (logged) when the pool cannot build one or it carries no Arrow.
  engine::GameObject* Init(engine::Vec3 position, float xScale);

  static void Register(engine::ComponentRegistry& registry);
};

}  // namespace game
