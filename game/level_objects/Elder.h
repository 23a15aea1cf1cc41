#pragma once

#include "engine/base/Vector.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ComponentRegistry;
class Rigidbody2D;
}  // namespace engine

namespace game {

// A walker that keeps one velocity: to the right and pressed down, set at every physics step.
class Elder : public engine::Component {
 public:
  static constexpr engine::Vec2 WALK_VELOCITY{1.1f, -0.5f};  // units per second

  engine::Ref<engine::Rigidbody2D> body;

  void Awake() override;
  void FixedUpdate() override;

  static void Register(engine::ComponentRegistry& registry);
};

}  // namespace game
