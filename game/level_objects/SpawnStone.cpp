/*
 * Drops stones from a pool on a repeating timer. Awake resolves the pool and logs bad settings,
 * Start loads the timer, and Update counts it down, asks the pool for a stone and reloads it.
 */
#include "game/level_objects/SpawnStone.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/level_objects/HazardsContent.h"
#include "game/level_objects/StonePool.h"

namespace game {

void SpawnStone::Awake() {
  if (!stonePool) {
    if (stonePoolPath.empty()) {
      stonePool = GetComponentInParent<StonePool>();
    } else if (engine::Transform* found = FindNear(transform(), stonePoolPath)) {
      stonePool = found->gameObject().GetComponent<StonePool>();
    }
  }
  if (!stonePool) {
    engine::Log::Error("SpawnStone on '" + gameObject().Name() + "': no StonePool at '" +
                       (stonePoolPath.empty() ? std::string("this object or a parent") : stonePoolPath) + "'");
  }
  // The negated comparison also catches NaN, which fails every ordering test; infinity needs the
  // second check. Update repeats both, since Awake only logs.
  if (!(RepeatTime > 0.0f) || !std::isfinite(RepeatTime)) {
    engine::Log::Error("SpawnStone on '" + gameObject().Name() + "': RepeatTime must be above 0 seconds, not " +
                       std::to_string(RepeatTime) + "; it drops nothing");
  }
}

void SpawnStone::Start() { timer = RepeatTime; }

void SpawnStone::Update() {
  StonePool* pool = stonePool.Get();
  if (pool == nullptr || !(RepeatTime > 0.0f) || !std::isfinite(RepeatTime)) return;
  timer -= engine::Time::DeltaTime();
  if (timer >= 0.0f) return;
  pool->InitStone(transform().Position());
  // The timer restarts from the full interval without carrying over the overshoot, so a long frame
  // drops one stone, not several.
  timer = RepeatTime;
}

void SpawnStone::Register(engine::ComponentRegistry& registry) {
  registry.Register<SpawnStone>("SpawnStone", [](engine::FieldList<SpawnStone>& fields) {
    fields.Add("RepeatTime", &SpawnStone::RepeatTime).Add("stonePoolPath", &SpawnStone::stonePoolPath);
  });
}

}  // namespace game
