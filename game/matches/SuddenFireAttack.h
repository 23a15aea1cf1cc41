#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "game/matches/SuddenAttack.h"

namespace engine {
class ComponentRegistry;
class SpriteRenderer;
}  // namespace engine

namespace game {

// A flame that crosses the warned band sideways. Operate's `arg` is isLeft: true sends the
// flame rightwards from just left of StartPostion.x (the warning flame RightFire shows at that
// end), false leftwards from just right of EndPosition.x (LeftFire shows there). The warning
// and the flame sprite blink together, then after STRIKE_DELAY "Enemies/Fire" is created
// (locally outside a room, by the master client in a room) and the attack hides. The creator
// removes the flame once it is offsetX beyond the far end of the area.
class SuddenFireAttack : public SuddenAttack {
 public:
  static constexpr float FLAME_ALPHA = 1.0f;  // a warning flame's alpha while lit

  engine::Ref<engine::SpriteRenderer> LeftFire;
  engine::Ref<engine::SpriteRenderer> RightFire;
  // Data form of the two: paths below this object, looked up when it wakes.
  std::string LeftFirePath = "LeftFire";
  std::string RightFirePath = "RightFire";
  float FireSpeed = 4.0f;  // units per second
  float offsetX = 0.5f;    // world units the flame starts beyond the area's end

  void Awake() override;

  static void Register(engine::ComponentRegistry& registry);

 protected:
  engine::Routine OperateRoutine(bool isLeft) override;

 private:
  engine::Ref<engine::SpriteRenderer> FindFlame(const std::string& path) const;
};

}  // namespace game
