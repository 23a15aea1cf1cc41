#pragma once

#include "engine/core/Ref.h"
#include "game/matches/SuddenAttack.h"

namespace engine {
class ComponentRegistry;
class GameObject;
class LightningEffect;
}  // namespace engine

namespace game {

// A lightning bolt down the warned band: the child "Bolt" (its collider is what hurts) with
// its lightning effect. Blinks, waits STRIKE_DELAY, shows the bolt for BOLT_TIME, hides.
class SuddenBoltAttack : public SuddenAttack {
 public:
  static constexpr float BOLT_TIME = 0.5f;  // seconds the bolt is shown

  engine::Ref<engine::GameObject> bolt;
  engine::Ref<engine::LightningEffect> boltScript;

  void Awake() override;

  static void Register(engine::ComponentRegistry& registry);

 protected:
  engine::Routine OperateRoutine(bool arg) override;
};

}  // namespace game
