#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ComponentRegistry;
class Rigidbody2D;
}  // namespace engine

namespace game {

// A spinning flipper: it starts turning at `speed`; the scene's joint and motor do the rest.
class Flipper : public engine::Component {
 public:
  float speed = 1.0f;  // degrees per second
  engine::Ref<engine::Rigidbody2D> body;

  void Awake() override;
  void Start() override;

  static void Register(engine::ComponentRegistry& registry);
};

}  // namespace game
