/*
 * Drives a swinging body by topping up its spin. Start gives the first push, and each physics step
 * compares angle and spin with the limits and calls TurnAt when the outward swing has become too
 * slow. TurnAt sets spin and linear velocity together so that a hinged body circles its pivot.
 */
#include "game/level_objects/Pendulum.h"

#include <cmath>
#include <numbers>

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

float Pendulum::QuaternionZ(float degrees) {
  // For example, 270 degrees becomes -90 and gives sin(-45 degrees), about -0.71.
  float angle = std::remainder(degrees, 360.0f);  // [-180, 180]
  if (angle == -180.0f) angle = 180.0f;
  return std::sin(angle * std::numbers::pi_v<float> / 360.0f);
}

void Pendulum::Awake() {
  if (!body) body = GetComponent<engine::Rigidbody2D>();
  if (!body) engine::Log::Error("Pendulum on '" + gameObject().Name() + "': the object has no Rigidbody2D");
}

void Pendulum::TurnAt(float degreesPerSecond) {
  engine::Rigidbody2D* rigidbody = body.Get();
  if (rigidbody == nullptr) return;
  rigidbody->SetAngularVelocity(degreesPerSecond);
  const engine::HingeJoint2D* hinge = GetComponent<engine::HingeJoint2D>();
  if (hinge == nullptr || !hinge->IsConnected()) return;
  // A spin about the centre alone would mostly be cancelled by the joint; the centre of mass
  // moves round the pivot with it instead.
  const engine::Vec2 pivot = transform().TransformPoint(hinge->anchor);
  const engine::Rigidbody2D* base = hinge->connectedBody.Get();
  const engine::Vec2 pivotVelocity = base != nullptr ? base->GetPointVelocity(pivot) : engine::Vec2{};
  const engine::Vec2 arm = rigidbody->WorldCenterOfMass() - pivot;
  const float radians = degreesPerSecond * std::numbers::pi_v<float> / 180.0f;
  // The velocity is the arm turned a quarter circle and scaled by the spin: an arm of (0, -2) at
  // 90 degrees per second gives about (3.14, 0).
  rigidbody->SetVelocity(pivotVelocity + engine::Vec2{-arm.y * radians, arm.x * radians});
}

void Pendulum::Start() { TurnAt(Speed); }

void Pendulum::FixedUpdate() {
  engine::Rigidbody2D* rigidbody = body.Get();
  if (rigidbody == nullptr) return;
  const float z = QuaternionZ(rigidbody->Rotation());
  const float w = rigidbody->AngularVelocity();
  // Angle and spin must share a sign, so only the outward half of a swing is boosted. A body at
  // rest, or exactly at angle 0, matches neither branch.
  if (z > 0.0f && z < RightEnd && w > 0.0f && w < Speed) {
    TurnAt(Speed);
  } else if (z < 0.0f && z > LeftEnd && w < 0.0f && w > -Speed) {
    TurnAt(-Speed);
  }
}

void Pendulum::Register(engine::ComponentRegistry& registry) {
  registry.Register<Pendulum>("Pendulum", [](engine::FieldList<Pendulum>& fields) {
    fields.Add("RightEnd", &Pendulum::RightEnd).Add("LeftEnd", &Pendulum::LeftEnd).Add("Speed", &Pendulum::Speed);
  });
}

}  // namespace game
