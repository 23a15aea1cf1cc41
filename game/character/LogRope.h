#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ComponentRegistry;
class Rigidbody2D;
}  // namespace engine

namespace game {

// Keeps a hanging log from sinking: never more than SINK_LIMIT below the height it started at.
class LogRope : public engine::Component {
 public:
  static constexpr float SINK_LIMIT = 0.05f;  // world units

  float minY = 0.0f;  // lowest height allowed, world units: the body's height when it wakes − SINK_LIMIT

  void Awake() override;
  void OnEnable() override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  engine::Routine HoldUp();

  engine::Ref<engine::Rigidbody2D> body_;
};

}  // namespace game
