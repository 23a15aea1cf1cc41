#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ComponentRegistry;
class Rigidbody2D;
}  // namespace engine

namespace game {

// A body that may be pushed up but never sinks: every frame it is put back at `minY`, its
// starting height minus SINK_ALLOWANCE, when it is lower.
class DynamicBlade : public engine::Component {
 public:
  static constexpr float SINK_ALLOWANCE = 0.05f;  // world units

  engine::Ref<engine::Rigidbody2D> body;
  float minY = 0.0f;  // world units; set when the blade starts

  void Awake() override;
  void Start() override;
  void Update() override;

  static void Register(engine::ComponentRegistry& registry);
};

}  // namespace game
