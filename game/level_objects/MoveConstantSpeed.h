#pragma once

#include "engine/base/Vector.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ComponentRegistry;
class Rigidbody2D;
}  // namespace engine

namespace game {

// Gives its body the same velocity at every physics step, whatever pushed it meanwhile.
class MoveConstantSpeed : public engine::Component {
 public:
  engine::Vec2 Velocity;  // world units per second
  engine::Ref<engine::Rigidbody2D> body;

  void Awake() override;
  void FixedUpdate() override;

  static void Register(engine::ComponentRegistry& registry);
};

}  // namespace game
