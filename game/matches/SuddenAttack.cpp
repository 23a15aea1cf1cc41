/*
 * Moves a hazard into place, blinks its warning sprite and picks random spots for it. Operate
 * positions and shows the object, then starts the subclass's OperateRoutine, which can await Blink
 * for the warning and call Hide as its last step. Blink and SetWarningAlpha share
 * rememberedAlpha_, so the blink state goes on even when there is no sprite to draw it.
 */
#include "game/matches/SuddenAttack.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

void SuddenAttack::Awake() {
  if (orientation != Orientation::Horizontal && orientation != Orientation::Vertical) {
    engine::Log::Error("SuddenAttack on '" + gameObject().Name() +
                       "': orientation must be 0 (Horizontal) or 1 (Vertical), not " +
                       std::to_string(static_cast<int>(orientation)) + "; it is placed as Horizontal");
    orientation = Orientation::Horizontal;
  }
  if (!spriteRenderer) {
    if (engine::Transform* background = transform().Find("Background")) {
      spriteRenderer = background->gameObject().GetComponent<engine::SpriteRenderer>();
    }
  }
  if (!spriteRenderer) {
    engine::Log::Error("SuddenAttack on '" + gameObject().Name() +
                       "': no SpriteRenderer on the child 'Background'; it strikes without a warning");
  }
}

void SuddenAttack::Operate(engine::Vec3 position, bool arg) {
  transform().SetPosition(position);
  gameObject().SetActive(true);
  StartRoutine(OperateRoutine(arg));
}

engine::Vec3 SuddenAttack::GetRandomPosition() {
  const engine::Vec3 own = transform().Position();
  if (orientation == Orientation::Vertical) return {Uniform(StartPostion.x, EndPosition.x), own.y, 0.0f};
  return {own.x, Uniform(StartPostion.y, EndPosition.y), 0.0f};
}

// Takes the ends in either order: 3 and -1 draw from -1 to 3. Equal ends return that value without
// using the random generator.
float SuddenAttack::Uniform(float a, float b) {
  const float low = std::min(a, b);
  const float high = std::max(a, b);
  if (!(low < high)) return low;
  // The upper end is included: the distribution's open end is moved one step past it.
  std::uniform_real_distribution<float> pick(low, std::nextafter(high, HUGE_VALF));
  // Caps a draw that lands on the moved end, which lies just above the range.
  return std::min(pick(GetEngine().Random()), high);
}

engine::Routine SuddenAttack::Blink() {
  if (engine::SpriteRenderer* warning = spriteRenderer.Get()) rememberedAlpha_ = warning->color.a;
  // From alpha 0 the six steps give 0.5, 0, 0.5, 0, 0.5, 0, so the warning ends dark after 1.2
  // seconds; from a lit start it ends lit.
  for (int step = 0; step <= CYCLE; ++step) {
    rememberedAlpha_ = rememberedAlpha_ == 0.0f ? WARNING_ALPHA : 0.0f;
    if (engine::SpriteRenderer* warning = spriteRenderer.Get()) warning->color.a = rememberedAlpha_;
    co_await engine::WaitForSeconds{BLINK_INTERVAL};
  }
}

void SuddenAttack::SetWarningAlpha(float alpha) {
  rememberedAlpha_ = alpha;
  if (engine::SpriteRenderer* warning = spriteRenderer.Get()) warning->color.a = alpha;
}

void SuddenAttack::Hide() { gameObject().SetActive(false); }

}  // namespace game
