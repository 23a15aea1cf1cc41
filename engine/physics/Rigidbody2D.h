#pragma once

#include "engine/base/Vector.h"
#include "engine/core/Component.h"

class b2Body;

namespace engine {

class ComponentRegistry;
class PhysicsWorld;

enum class BodyType { Static = 0, Kinematic = 1, Dynamic = 2 };
enum class ForceMode2D { Force = 0, Impulse = 1 };

// A simulated body. The colliders of its object and of its children (down to the next body)
// move with it. Angles are in degrees, angular velocity in degrees per second.
class Rigidbody2D : public Component {
 public:
  // Fields a template sets (read when the body is created).
  BodyType bodyType = BodyType::Dynamic;
  float mass = 1.0f;  // kilograms; spread over the colliders' areas
  float gravityScale = 1.0f;
  float linearDrag = 0.0f;    // linear damping per second
  float angularDrag = 0.05f;  // angular damping per second
  bool freezeRotation = false;
  bool continuousCollision = false;  // swept collision for fast bodies
  bool sleepingAllowed = true;

  BodyType Type() const { return bodyType; }
  void SetType(BodyType type);

  Vec2 Position() const;
  void SetPosition(Vec2 position);
  float Rotation() const;
  void SetRotation(float degrees);
  Vec2 Velocity() const;
  void SetVelocity(Vec2 velocity);
  float AngularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  float GravityScale() const { return gravityScale; }
  void SetGravityScale(float scale);
  float Mass() const { return mass; }
  void SetMass(float kilograms);
  void SetLinearDrag(float drag);
  void SetAngularDrag(float drag);
  void SetFreezeRotation(bool freeze);

  void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
  // Moves to `position` during the next fixed step (through velocity, so what lies in the way
  // is pushed and carried); meant for kinematic bodies.
  void MovePosition(Vec2 position);
  void MoveRotation(float degrees);

  bool IsSleeping() const;
  bool IsAwake() const { return !IsSleeping(); }
  void WakeUp();
  void Sleep();

  Vec2 WorldCenterOfMass() const;
  Vec2 GetPointVelocity(Vec2 worldPoint) const;

  b2Body* Body() const { return body_; }

  void OnEnable() override;
  void OnDisable() override;

  static void Register(ComponentRegistry& registry);

 private:
  friend class PhysicsWorld;
  PhysicsWorld& World() const;

  b2Body* body_ = nullptr;
  // Where the engine last put the transform, to tell game moves from simulation moves.
  Vec2 syncedPosition_;
  float syncedRotation_ = 0.0f;
  bool hasMoveTarget_ = false;
  Vec2 moveTarget_;
  bool hasRotationTarget_ = false;
  float rotationTarget_ = 0.0f;
  std::uint64_t order_ = 0;
};

}  // namespace engine
