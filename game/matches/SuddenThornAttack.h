#pragma once

#include "engine/core/Ref.h"
#include "game/matches/SuddenAttack.h"

namespace engine {
class ComponentRegistry;
class GameObject;
}  // namespace engine

namespace game {

// A row of thorns in the warned band: the child "Thorn" (its collider is what hurts), hidden
// until it strikes. Blinks, waits STRIKE_DELAY, shows the thorns for THORN_TIME, hides.
class SuddenThornAttack : public SuddenAttack {
 public:
  static constexpr float THORN_TIME = 0.4f;  // seconds the thorns are out

  engine::Ref<engine::GameObject> thorn;

  void Awake() override;

  static void Register(engine::ComponentRegistry& registry);

 protected:
  engine::Routine OperateRoutine(bool arg) override;
};

}  // namespace game
