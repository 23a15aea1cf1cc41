#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ComponentRegistry;
class RectTransform;
}  // namespace engine

namespace game {

// The main screen's picture, larger than the screen, panning slowly back and forth along
// one axis: it turns round when its edge meets the edge of the 1440 x 2960 frame centred on
// its parent.
class MainBackground : public engine::Component {
 public:
  static constexpr float FRAME_WIDTH = 1440.0f, FRAME_HEIGHT = 2960.0f;  // canvas units

  float Velocity = 30.0f;                   // canvas units per second along the axis; the sign is the direction
  bool isVertical = true;                   // the panning axis; false: horizontal
  engine::Ref<engine::RectTransform> rect;  // its own, taken when it wakes

  void Awake() override;
  void Update() override;
  static void Register(engine::ComponentRegistry& registry);
};

}  // namespace game
