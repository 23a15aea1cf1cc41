/*
 * Measures the lowest standing collider under this object once, then on each physics step compares
 * the ninja's height with that depth less a margin and reports a ninja below it.
 */
#include "game/single_player/FallOutOfMap.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/character/Ninja.h"
#include "game/core/Map.h"
#include "game/level_objects/FailedObserver.h"

namespace game {

// While no collider qualifies, `lowest_` stays empty and the next call measures again. The margin
// is read on each call: a lowest point of -10 and a `FallMargin` of 5 give a line at -15.
std::optional<float> FallOutOfMap::FallLine() {
  if (!lowest_) {
    // What stands still bounds the map: not the ninja, nor what falls or is thrown about.
    const engine::Transform* player = ninja ? &ninja->transform() : nullptr;
    for (const engine::Collider2D* collider : gameObject().GetComponentsInChildren<engine::Collider2D>()) {
      if (collider->Fixtures().empty()) continue;
      if (player != nullptr && collider->transform().IsChildOf(*player)) continue;
      // A collider without a body, or with one that is not dynamic, counts as standing.
      if (const engine::Rigidbody2D* body = collider->AttachedRigidbody();
          body != nullptr && body->Type() == engine::BodyType::Dynamic) {
        continue;
      }
      const float bottom = collider->Bounds().min.y;
      lowest_ = lowest_ ? std::min(*lowest_, bottom) : bottom;
    }
    if (!lowest_) return std::nullopt;
  }
  const Map* map = GetComponent<Map>();
  return *lowest_ - (map != nullptr ? map->FallMargin : Map::DEFAULT_FALL_MARGIN);
}

bool FallOutOfMap::HasFallen() {
  if (!ninja) return false;
  const std::optional<float> line = FallLine();
  return line && ninja->transform().Position().y < *line;
}

void FallOutOfMap::FixedUpdate() {
  if (HasFallen()) FailedObserver::GameFailed(ninja.Get());
}

}  // namespace game
