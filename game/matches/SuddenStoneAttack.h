#pragma once

#include "game/matches/SuddenAttack.h"

namespace engine {
class ComponentRegistry;
}

namespace game {

// A falling stone: blinks, waits STRIKE_DELAY, drops "Enemies/DroppedStone" at (own x,
// StartPostion.y) and hides. In a room only the master client drops it (see CreateStrikeObject).
class SuddenStoneAttack : public SuddenAttack {
 public:
  static void Register(engine::ComponentRegistry& registry);

 protected:
  engine::Routine OperateRoutine(bool arg) override;
};

}  // namespace game
