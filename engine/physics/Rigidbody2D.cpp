/*
 * Wraps a Box2D body as a component: enabling registers it with its engine's physics world,
 * disabling removes it, and body_ is only read here, never assigned. While body_ is null,
 * placement comes from the transform, velocities read as zero, and velocity and force calls are
 * dropped, but the settings kept in fields are still stored. Degrees on the public side become
 * radians at the Box2D calls.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <numbers>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {
constexpr float RAD_TO_DEG = 180.0f / std::numbers::pi_v<float>;
constexpr float DEG_TO_RAD = std::numbers::pi_v<float> / 180.0f;

b2BodyType ToB2(BodyType type) {
  switch (type) {
    case BodyType::Static:
      return b2_staticBody;
    case BodyType::Kinematic:
      return b2_kinematicBody;
    case BodyType::Dynamic:
      return b2_dynamicBody;
  }
  // An enum class can hold a value outside its enumerators; such a value is treated as Dynamic.
  return b2_dynamicBody;
}
}  // namespace

PhysicsWorld& Rigidbody2D::World() const { return PhysicsWorld::Of(GetEngine()); }

void Rigidbody2D::OnEnable() { World().AddBody(*this); }
void Rigidbody2D::OnDisable() { World().RemoveBody(*this); }

void Rigidbody2D::SetType(BodyType type) {
  bodyType = type;
  if (body_ != nullptr) {
    body_->SetType(ToB2(type));
    // Box2D recomputes the mass from the shapes when the type changes, so the wanted mass has to
    // be applied again afterwards.
    SetMass(mass);
    body_->SetAwake(true);
  }
}

Vec2 Rigidbody2D::Position() const {
  if (body_ == nullptr) return transform().Position().XY();
  const b2Vec2& p = body_->GetPosition();
  return {p.x, p.y};
}

void Rigidbody2D::SetPosition(Vec2 position) {
  const Vec3 current = transform().Position();
  transform().SetPosition({position.x, position.y, current.z});
  if (body_ != nullptr) {
    body_->SetTransform({position.x, position.y}, body_->GetAngle());
    body_->SetAwake(true);
    // Read back from the transform, not copied from the argument, so a later comparison sees
    // exactly what the transform reports and does not take this for a move by the game.
    syncedPosition_ = transform().Position().XY();
  }
}

float Rigidbody2D::Rotation() const {
  // Box2D does not wrap the angle: after one and a half turns counterclockwise this gives 540, not
  // 180.
  return body_ != nullptr ? body_->GetAngle() * RAD_TO_DEG : transform().Rotation();
}

void Rigidbody2D::SetRotation(float degrees) {
  transform().SetRotation(degrees);
  if (body_ != nullptr) {
    body_->SetTransform(body_->GetPosition(), degrees * DEG_TO_RAD);
    syncedRotation_ = transform().Rotation();
  }
}

Vec2 Rigidbody2D::Velocity() const {
  if (body_ == nullptr) return {};
  const b2Vec2& v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
  if (body_ != nullptr) body_->SetLinearVelocity({velocity.x, velocity.y});
}

float Rigidbody2D::AngularVelocity() const {
  return body_ != nullptr ? body_->GetAngularVelocity() * RAD_TO_DEG : 0.0f;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (body_ != nullptr) body_->SetAngularVelocity(degreesPerSecond * DEG_TO_RAD);
}

void Rigidbody2D::SetGravityScale(float scale) {
  gravityScale = scale;
  if (body_ != nullptr) body_->SetGravityScale(scale);
}

void Rigidbody2D::SetMass(float kilograms) {
  // Zero, negative or NaN keeps the previous mass, which is still reapplied below.
  mass = kilograms > 0.0f ? kilograms : mass;
  if (body_ == nullptr || body_->GetType() != b2_dynamicBody) return;
  // Box2D derives mass from the shapes' areas at density 1; scale it to the wanted mass,
  // keeping the shapes' distribution (centre and rotational inertia in proportion).
  body_->ResetMassData();
  b2MassData data;
  body_->GetMassData(&data);
  // Shapes without area give no mass to scale, and dividing by it would fail; the field keeps the
  // wanted value.
  if (data.mass <= 0.0f) return;
  const float factor = mass / data.mass;
  data.I *= factor;
  data.mass = mass;
  body_->SetMassData(&data);
}

void Rigidbody2D::SetLinearDrag(float drag) {
  linearDrag = drag;
  if (body_ != nullptr) body_->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
  angularDrag = drag;
  if (body_ != nullptr) body_->SetAngularDamping(drag);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
  freezeRotation = freeze;
  if (body_ != nullptr) body_->SetFixedRotation(freeze);
}

// A force acts over the coming step, an impulse changes velocity at once: on 2 kg, an impulse of
// 10 adds 5 units per second, while a force of 10 over a 0.02 s step adds 0.1. Either wakes the
// body.
void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
  if (body_ == nullptr) return;
  if (mode == ForceMode2D::Force)
    body_->ApplyForceToCenter({force.x, force.y}, true);
  else
    body_->ApplyLinearImpulseToCenter({force.x, force.y}, true);
}

void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode) {
  if (body_ == nullptr) return;
  if (mode == ForceMode2D::Force)
    body_->ApplyForce({force.x, force.y}, {worldPoint.x, worldPoint.y}, true);
  else
    body_->ApplyLinearImpulse({force.x, force.y}, {worldPoint.x, worldPoint.y}, true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (body_ == nullptr) return;
  if (mode == ForceMode2D::Force)
    body_->ApplyTorque(torque, true);
  else
    body_->ApplyAngularImpulse(torque, true);
}

// Only records the target, so Position() is unchanged on return and a later call before the step
// replaces an earlier one.
void Rigidbody2D::MovePosition(Vec2 position) {
  hasMoveTarget_ = true;
  moveTarget_ = position;
}

void Rigidbody2D::MoveRotation(float degrees) {
  hasRotationTarget_ = true;
  rotationTarget_ = degrees;
}

bool Rigidbody2D::IsSleeping() const { return body_ != nullptr && !body_->IsAwake(); }

void Rigidbody2D::WakeUp() {
  if (body_ != nullptr) body_->SetAwake(true);
}

// Box2D also zeroes the velocities and pending forces of a body put to sleep.
void Rigidbody2D::Sleep() {
  if (body_ != nullptr) body_->SetAwake(false);
}

Vec2 Rigidbody2D::WorldCenterOfMass() const {
  if (body_ == nullptr) return transform().Position().XY();
  const b2Vec2& c = body_->GetWorldCenter();
  return {c.x, c.y};
}

// Includes the spin: at 2 radians per second about a resting centre, a point 3 units to its right
// moves at (0, 6).
Vec2 Rigidbody2D::GetPointVelocity(Vec2 worldPoint) const {
  if (body_ == nullptr) return {};
  const b2Vec2 v = body_->GetLinearVelocityFromWorldPoint({worldPoint.x, worldPoint.y});
  return {v.x, v.y};
}

// Binds the members directly, so a value written this way skips the setters and does not reach an
// existing body.
void Rigidbody2D::Register(ComponentRegistry& registry) {
  registry.Register<Rigidbody2D>("Rigidbody2D", [](FieldList<Rigidbody2D>& fields) {
    fields.Add("bodyType", &Rigidbody2D::bodyType)
        .Add("mass", &Rigidbody2D::mass)
        .Add("gravityScale", &Rigidbody2D::gravityScale)
        .Add("linearDrag", &Rigidbody2D::linearDrag)
        .Add("angularDrag", &Rigidbody2D::angularDrag)
        .Add("freezeRotation", &Rigidbody2D::freezeRotation)
        .Add("continuousCollision", &Rigidbody2D::continuousCollision)
        .Add("sleepingAllowed", &Rigidbody2D::sleepingAllowed);
  });
}

}  // namespace engine
