#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class Ninja;

// On a map's root: fails the ninja that falls out of the map. Below the map's lowest geometry
// (the lowest point of its standing colliders, its outline included, taken at the first physics
// step) by more than the map's `FallMargin`, the ninja is reported to the failure observer on
// every physics step it stays there, as a deadly surface reports a ninja left on it. What a
// failure does is the running mode's (the story run ends, training respawns, the tutorial puts
// the ninja back at the step's start).
class FallOutOfMap : public engine::Component {
 public:
  engine::Ref<Ninja> ninja;

  // The height below which the ninja is out; none while the map has no geometry.
  std::optional<float> FallLine();
  // The ninja is below the fall line now.
  bool HasFallen();

  void FixedUpdate() override;

 private:
  std::optional<float> lowest_;  // the map's lowest geometry, once measured
};

}  // namespace game
