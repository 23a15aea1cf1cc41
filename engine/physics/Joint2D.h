#pragma once

#include "engine/base/Vector.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class b2Body;
class b2Joint;
class b2World;

namespace engine {

class ComponentRegistry;
class PhysicsWorld;
class Rigidbody2D;

// Joins the body of its object to `connectedBody`, or to a fixed point of the world when
// that is null. Anchors are in the bodies' local units; with autoConfigureConnectedAnchor
// the connected anchor is where `anchor` lies when the joint is made. Disabling or
// destroying the component removes the joint; so does destroying either body.
class Joint2D : public Component {
 public:
  Ref<Rigidbody2D> connectedBody;
  Vec2 anchor;
  Vec2 connectedAnchor;  // local to the connected body, or a world point without one
  bool autoConfigureConnectedAnchor = true;
  bool enableCollision = false;  // let the joined bodies collide with each other

  b2Joint* NativeJoint() const { return joint_; }
  bool IsConnected() const { return joint_ != nullptr; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Makes the Box2D joint between `self` and `other` at the given world anchors.
  virtual b2Joint* Create(b2World& world, b2Body* self, b2Body* other, Vec2 worldAnchor, Vec2 worldConnectedAnchor) = 0;

 private:
  friend class PhysicsWorld;
  b2Joint* joint_ = nullptr;
  bool broken_ = false;  // a body it joined was removed
};

// Holds the two bodies rigidly together (a weld).
class FixedJoint2D : public Joint2D {
 public:
  static void Register(ComponentRegistry& registry);

 protected:
  b2Joint* Create(b2World& world, b2Body* self, b2Body* other, Vec2 worldAnchor, Vec2 worldConnectedAnchor) override;
};

// A pin the bodies turn about, with an optional motor and angle limits (degrees).
class HingeJoint2D : public Joint2D {
 public:
  bool useMotor = false;
  float motorSpeed = 0.0f;          // degrees per second
  float maxMotorTorque = 10000.0f;  // newton metres
  bool useLimits = false;
  float lowerAngle = 0.0f;  // degrees
  float upperAngle = 0.0f;  // degrees

  void SetMotor(bool enabled, float speedDegreesPerSecond, float maxTorque);
  void SetLimits(bool enabled, float lowerDegrees, float upperDegrees);
  float JointAngle() const;  // degrees
  float JointSpeed() const;  // degrees per second

  static void Register(ComponentRegistry& registry);

 protected:
  b2Joint* Create(b2World& world, b2Body* self, b2Body* other, Vec2 worldAnchor, Vec2 worldConnectedAnchor) override;
};

// Keeps the anchors `distance` apart, or at most that far with maxDistanceOnly (a rope).
class DistanceJoint2D : public Joint2D {
 public:
  // The connected anchor is the connected body's origin (or a world point) unless set.
  DistanceJoint2D() { autoConfigureConnectedAnchor = false; }
  float distance = 1.0f;  // world units
  bool autoConfigureDistance = true;
  bool maxDistanceOnly = false;

  void SetDistance(float value);
  static void Register(ComponentRegistry& registry);

 protected:
  b2Joint* Create(b2World& world, b2Body* self, b2Body* other, Vec2 worldAnchor, Vec2 worldConnectedAnchor) override;
};

class Engine;
class GameObject;

// A hanging rope of `segments` boxes, each hinged to the one above; the top one hangs from
// `top` (a fixed point of the world, or `anchorBody` when given). Returns the rope's root
// object, whose children are the segments from the top down.
GameObject* BuildRope(Engine& engine, Vec2 top, int segments, float segmentLength, float width,
                      Rigidbody2D* anchorBody = nullptr);

}  // namespace engine
