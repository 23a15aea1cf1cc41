#pragma once

#include "engine/base/Vector.h"
#include "engine/core/Component.h"

namespace engine {
class ComponentRegistry;
}

namespace game {

// A swipe detector for a whole scene: when the first touch ends no more than 0.5 s after it
// began, having moved at least 0.17 of the screen width, one of the four flags is set for
// that frame, by the larger component of the movement. With `debugWithArrowKeys` an arrow
// key press sets the matching flag too.
class SwipeInput : public engine::Component {
 public:
  static constexpr float MAX_SWIPE_TIME = 0.5f;       // seconds of game time
  static constexpr float MIN_SWIPE_DISTANCE = 0.17f;  // fraction of the screen width

  static bool swipedRight, swipedLeft, swipedUp, swipedDown;

  bool debugWithArrowKeys = true;
  engine::Vec2 startPos;  // where the touch began, divided by the screen width
  float startTime = 0.0f;

  void Update() override;
  void OnDisable() override;

  static void Register(engine::ComponentRegistry& registry);
};

}  // namespace game
