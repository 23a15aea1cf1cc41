#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ComponentRegistry;
}

namespace game {

class StonePool;

// A stone dropper: RepeatTime seconds after it starts, and then every RepeatTime seconds, it
// drops a stone from its pool at its own position. Stones are local: every client drops its
// own on its own timer.
class SpawnStone : public engine::Component {
 public:
  float RepeatTime = 2.0f;  // seconds
  engine::Ref<StonePool> stonePool;
  // Data form of stonePool: a path looked up near this object (see FindNear); empty: the
  // StonePool on this object or its nearest parent. Read when it wakes unless stonePool is set.
  std::string stonePoolPath;
  float timer = 0.0f;  // seconds to the next stone

  void Awake() override;
  void Start() override;
  void Update() override;

  static void Register(engine::ComponentRegistry& registry);
};

}  // namespace game
