/*
 * Turns the joint components into Box2D weld, revolute and distance joints and passes later
 * changes on to them. Enabling a component only lists it with the PhysicsWorld; the world calls
 * Create during a later sync, once the bodies it needs exist, with both anchors in world space.
 * Until then NativeJoint is null, so the setters store their values in the fields and Create reads
 * them from there. Angles are degrees in the components and radians in Box2D. BuildRope assembles
 * bodies, box colliders and hinges into a hanging chain.
 */
#include "engine/physics/Joint2D.h"

#include <box2d/box2d.h>

#include <numbers>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {
constexpr float RAD_TO_DEG = 180.0f / std::numbers::pi_v<float>;
constexpr float DEG_TO_RAD = std::numbers::pi_v<float> / 180.0f;

b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }

// A template because each joint type registers through its own FieldList type, while the four
// fields belong to the common base.
template <class Fields>
void RegisterJointFields(Fields& fields) {
  fields.Add("anchor", &Joint2D::anchor)
      .Add("connectedAnchor", &Joint2D::connectedAnchor)
      .Add("autoConfigureConnectedAnchor", &Joint2D::autoConfigureConnectedAnchor)
      .Add("enableCollision", &Joint2D::enableCollision);
}
}  // namespace

void Joint2D::OnEnable() {
  // The world passes over joints marked broken, so clearing the mark here is what lets a joint
  // whose body was removed be made again.
  broken_ = false;
  PhysicsWorld::Of(GetEngine()).AddJoint(*this);
}
// Destroys the native joint if one was made, and also takes a joint still waiting for its bodies
// off the list.
void Joint2D::OnDisable() { PhysicsWorld::Of(GetEngine()).RemoveJoint(*this); }

b2Joint* FixedJoint2D::Create(b2World& world, b2Body* self, b2Body* other, Vec2 worldAnchor,
                              Vec2 worldConnectedAnchor) {
  // The two anchors are held together at the bodies' present relative angle; anchors that do not
  // meet when the joint is made are pulled together by the solver.
  b2WeldJointDef def;
  def.bodyA = self;
  def.bodyB = other;
  def.localAnchorA = self->GetLocalPoint(ToB2(worldAnchor));
  def.localAnchorB = other->GetLocalPoint(ToB2(worldConnectedAnchor));
  // Box2D measures the angle as B minus A. With self at 30 degrees and other at 50, the weld keeps
  // a difference of 20.
  def.referenceAngle = other->GetAngle() - self->GetAngle();
  def.collideConnected = enableCollision;
  return world.CreateJoint(&def);
}

b2Joint* HingeJoint2D::Create(b2World& world, b2Body* self, b2Body* other, Vec2 worldAnchor,
                              Vec2 worldConnectedAnchor) {
  // This body is Box2D's body B, so the joint angle, the motor speed and the limits measure
  // how this body turns (counter-clockwise positive) relative to the connected one.
  b2RevoluteJointDef def;
  def.bodyA = other;
  def.bodyB = self;
  def.localAnchorA = other->GetLocalPoint(ToB2(worldConnectedAnchor));
  def.localAnchorB = self->GetLocalPoint(ToB2(worldAnchor));
  // Taking the present difference as the reference makes the joint angle start at 0, so the limits
  // count from the pose at creation. With self at 90 degrees and other at 30 the reference is 60;
  // turning self to 100 then reads as 10.
  def.referenceAngle = self->GetAngle() - other->GetAngle();
  def.collideConnected = enableCollision;
  def.enableMotor = useMotor;
  def.motorSpeed = motorSpeed * DEG_TO_RAD;
  def.maxMotorTorque = maxMotorTorque;
  def.enableLimit = useLimits;
  def.lowerAngle = lowerAngle * DEG_TO_RAD;
  def.upperAngle = upperAngle * DEG_TO_RAD;
  return world.CreateJoint(&def);
}

void HingeJoint2D::SetMotor(bool enabled, float speedDegreesPerSecond, float maxTorque) {
  // The fields are set even when the native joint exists, so a joint made again after a disable
  // keeps the latest motor.
  useMotor = enabled;
  motorSpeed = speedDegreesPerSecond;
  maxMotorTorque = maxTorque;
  if (auto* joint = static_cast<b2RevoluteJoint*>(NativeJoint())) {
    joint->EnableMotor(enabled);
    joint->SetMotorSpeed(speedDegreesPerSecond * DEG_TO_RAD);
    joint->SetMaxMotorTorque(maxTorque);
    // Body B is this component's own body, as set up in Create. A sleeping body is not simulated,
    // so it must be awake for the motor to turn it.
    joint->GetBodyB()->SetAwake(true);
  }
}

// Works before and after the native joint exists, like SetMotor. Box2D requires the lower limit
// not to exceed the upper one.
void HingeJoint2D::SetLimits(bool enabled, float lowerDegrees, float upperDegrees) {
  useLimits = enabled;
  lowerAngle = lowerDegrees;
  upperAngle = upperDegrees;
  if (auto* joint = static_cast<b2RevoluteJoint*>(NativeJoint())) {
    joint->EnableLimit(enabled);
    joint->SetLimits(lowerDegrees * DEG_TO_RAD, upperDegrees * DEG_TO_RAD);
  }
}

// Gives 0 while there is no native joint; IsConnected tells that case from a real angle of 0.
float HingeJoint2D::JointAngle() const {
  const auto* joint = static_cast<const b2RevoluteJoint*>(NativeJoint());
  return joint != nullptr ? joint->GetJointAngle() * RAD_TO_DEG : 0.0f;
}

float HingeJoint2D::JointSpeed() const {
  const auto* joint = static_cast<const b2RevoluteJoint*>(NativeJoint());
  return joint != nullptr ? joint->GetJointSpeed() * RAD_TO_DEG : 0.0f;
}

b2Joint* DistanceJoint2D::Create(b2World& world, b2Body* self, b2Body* other, Vec2 worldAnchor,
                                 Vec2 worldConnectedAnchor) {
  b2DistanceJointDef def;
  // Initialize works out both local anchors and sets the length to the present gap between the
  // world anchors.
  def.Initialize(self, other, ToB2(worldAnchor), ToB2(worldConnectedAnchor));
  // The measured gap is written back to the field, so the component shows the distance in use.
  // Otherwise the field replaces the measured length below.
  if (autoConfigureDistance) distance = def.length;
  def.length = distance;
  def.maxLength = distance;
  // A minimum of 0 lets the anchors come together freely while the maximum still holds. With
  // distance 2, a rope allows gaps from 0 to 2, a rod only 2.
  def.minLength = maxDistanceOnly ? 0.0f : distance;
  def.collideConnected = enableCollision;
  return world.CreateJoint(&def);
}

void DistanceJoint2D::SetDistance(float value) {
  distance = value;
  // Without this, making the joint again would measure the gap and overwrite the value set here.
  autoConfigureDistance = false;
  if (auto* joint = static_cast<b2DistanceJoint*>(NativeJoint())) {
    joint->SetLength(value);
    joint->SetMaxLength(value);
    joint->SetMinLength(maxDistanceOnly ? 0.0f : value);
  }
}

void FixedJoint2D::Register(ComponentRegistry& registry) {
  registry.Register<FixedJoint2D>("FixedJoint2D", [](FieldList<FixedJoint2D>& fields) { RegisterJointFields(fields); });
}

void HingeJoint2D::Register(ComponentRegistry& registry) {
  registry.Register<HingeJoint2D>("HingeJoint2D", [](FieldList<HingeJoint2D>& fields) {
    RegisterJointFields(fields);
    fields.Add("useMotor", &HingeJoint2D::useMotor)
        .Add("motorSpeed", &HingeJoint2D::motorSpeed)
        .Add("maxMotorTorque", &HingeJoint2D::maxMotorTorque)
        .Add("useLimits", &HingeJoint2D::useLimits)
        .Add("lowerAngle", &HingeJoint2D::lowerAngle)
        .Add("upperAngle", &HingeJoint2D::upperAngle);
  });
}

void DistanceJoint2D::Register(ComponentRegistry& registry) {
  registry.Register<DistanceJoint2D>("DistanceJoint2D", [](FieldList<DistanceJoint2D>& fields) {
    RegisterJointFields(fields);
    fields.Add("distance", &DistanceJoint2D::distance)
        .Add("autoConfigureDistance", &DistanceJoint2D::autoConfigureDistance)
        .Add("maxDistanceOnly", &DistanceJoint2D::maxDistanceOnly);
  });
}

// With no segments the result is a bare root object.
GameObject* BuildRope(Engine& engine, Vec2 top, int segments, float segmentLength, float width,
                      Rigidbody2D* anchorBody) {
  engine.BeginConstruction();
  GameObject* rope = engine.CreateObject("Rope");
  rope->transform().SetPosition(Vec3(top));
  Rigidbody2D* above = anchorBody;
  // Each centre lies half a segment below its pin. With top.y 10 and length 2 the centres are at
  // 9, 7 and 5, so neighbouring segments meet edge to edge.
  for (int i = 0; i < segments; ++i) {
    GameObject* segment = engine.CreateObject("Segment" + std::to_string(i), &rope->transform());
    // Each segment hangs below its pin, which sits at its top edge.
    segment->transform().SetPosition({top.x, top.y - segmentLength * (static_cast<float>(i) + 0.5f), 0.0f});
    auto* body = segment->AddComponent<Rigidbody2D>();
    body->angularDrag = 1.0f;
    body->mass = 0.1f;
    segment->AddComponent<BoxCollider2D>()->size = {width, segmentLength};
    auto* hinge = segment->AddComponent<HingeJoint2D>();
    hinge->anchor = {0.0f, segmentLength * 0.5f};
    // With a body above, the connected anchor keeps its automatic setting: the world finds the
    // point on that body where this segment's top edge lies.
    hinge->connectedBody = above;
    // Only the first segment can get here, and only without anchorBody, since `above` is set from
    // then on.
    if (above == nullptr) {
      hinge->autoConfigureConnectedAnchor = false;
      hinge->connectedAnchor = top;  // a world point
    }
    above = body;
  }
  engine.EndConstruction();
  return rope;
}

}  // namespace engine
