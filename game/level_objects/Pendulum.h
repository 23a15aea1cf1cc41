#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ComponentRegistry;
class Rigidbody2D;
}  // namespace engine

namespace game {

// Keeps a swing going between two limits. Inside the limits the body never turns slower than
// `Speed` in the direction it is already turning; beyond them nothing is forced, so the
// scene's joint and gravity slow it and swing it back. A body hung from a HingeJoint2D on its
// object is turned about the hinge (its centre of mass given the matching speed), so the
// joint does not take the turn back.
class Pendulum : public engine::Component {
 public:
  // Limits compared with the z component of the rotation quaternion, sin(angle / 2), the
  // angle taken in (-180, 180] degrees: RightEnd above 0, LeftEnd below 0.
  float RightEnd = 0.0f;
  float LeftEnd = 0.0f;
  float Speed = 100.0f;  // degrees per second
  engine::Ref<engine::Rigidbody2D> body;

  // sin(angle / 2) of a rotation in degrees, the angle taken in (-180, 180].
  static float QuaternionZ(float degrees);

  // Turns the body at `degreesPerSecond` about its hinge, or about its centre without one.
  void TurnAt(float degreesPerSecond);

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

  static void Register(engine::ComponentRegistry& registry);
};

}  // namespace game
