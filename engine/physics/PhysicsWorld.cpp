/*
 * Keeps a Box2D world in step with the engine's objects: transforms and component fields flow in
 * through Sync, simulated placements flow back after the step, and contacts reach components as
 * Enter, Stay and Exit calls. FixedStep runs that sequence, and the overlap and ray queries run
 * Sync first so that they see objects moved since the last step. Contact callbacks from Box2D
 * merely update the records in pairs_; game code hears of them after the step, when bodies and
 * fixtures may be changed again. Joints are listed at once but built in Sync, when the bodies they
 * need exist.
 */
#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {

constexpr float RAD_TO_DEG = 180.0f / std::numbers::pi_v<float>;
constexpr float DEG_TO_RAD = std::numbers::pi_v<float> / 180.0f;

b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
Vec2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

Collider2D* ColliderOf(const b2Fixture* fixture) {
  // RebuildFixtures stores the collider's address in the fixture's user data, and this reads it
  // back. The result is null for a fixture without one, so callers that may meet such a fixture
  // check for it.
  return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

// The layer must be 0 to 31, since shifting a 32-bit value by 32 or more is undefined. Layer 3
// gives 8, binary 1000.
std::uint32_t LayerBit(const Collider2D& collider) { return 1u << collider.gameObject().Layer(); }

// The rigid placement (no scale) of a body's object in the world.
Affine2D RigidPlacement(const Transform& transform) {
  // A Box2D body has a position and an angle but no scale, so scale is left out here and goes into
  // the fixture shapes instead.
  return Affine2D::FromTRS(transform.Position().XY(), transform.Rotation(), {1.0f, 1.0f});
}

bool SamePlacement(const float (&built)[6], const Affine2D& now) {
  const float values[6] = {now.a, now.b, now.c, now.d, now.tx, now.ty};
  for (int i = 0; i < 6; ++i) {
    // The relative placement is recomputed through float matrices at each Sync, so tiny rounding
    // differences must not count as a change. An exact test would rebuild fixtures that have not
    // moved on their body.
    if (std::fabs(built[i] - values[i]) > 1e-6f) return false;
  }
  return true;
}

void StorePlacement(float (&built)[6], const Affine2D& now) {
  const float values[6] = {now.a, now.b, now.c, now.d, now.tx, now.ty};
  std::copy(std::begin(values), std::end(values), std::begin(built));
}

}  // namespace

// Box2D's callbacks, forwarded to the world.
class PhysicsWorld::Listener final : public b2ContactListener, public b2ContactFilter, public b2DestructionListener {
 public:
  explicit Listener(PhysicsWorld& world) : world_(world) {}

  void BeginContact(b2Contact* contact) override {
    world_.OnBeginContact(contact->GetFixtureA(), contact->GetFixtureB());
  }
  void EndContact(b2Contact* contact) override { world_.OnEndContact(contact->GetFixtureA(), contact->GetFixtureB()); }
  void PreSolve(b2Contact* contact, const b2Manifold*) override {
    // The local manifold knows how many points are valid; the world manifold gives their positions
    // and the shared normal, which points from fixture A to fixture B. Entries past pointCount are
    // not meaningful, hence the bounded loop.
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    std::vector<ContactPoint2D> points;
    const int count = contact->GetManifold()->pointCount;
    const Vec2 normal = FromB2(manifold.normal);
    for (int i = 0; i < count; ++i) points.push_back({FromB2(manifold.points[i]), normal});
    world_.OnPreSolve(contact->GetFixtureA(), contact->GetFixtureB(), points, normal);
  }
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override { return world_.ShouldCollide(a, b); }
  void SayGoodbye(b2Joint* joint) override { world_.OnJointGoodbye(joint); }
  // Nothing to do: DetachCollider destroys a collider's fixtures and clears its list before the
  // body that held them is destroyed.
  void SayGoodbye(b2Fixture*) override {}

 private:
  PhysicsWorld& world_;
};

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine),
      world_(std::make_unique<b2World>(ToB2(DEFAULT_GRAVITY))),
      listener_(std::make_unique<Listener>(*this)) {
  // One listener object serves all three roles. Installing it as the contact filter replaces
  // Box2D's own category and mask test, so ShouldCollide alone decides which fixtures may meet.
  world_->SetContactListener(listener_.get());
  world_->SetContactFilter(listener_.get());
  world_->SetDestructionListener(listener_.get());
}

PhysicsWorld::~PhysicsWorld() {
  // Components outlive nothing here: the engine destroys every object before its modules.
  world_->SetContactListener(nullptr);
  world_->SetDestructionListener(nullptr);
}

PhysicsWorld& PhysicsWorld::Of(Engine& engine) { return engine.OwnedModule<PhysicsWorld>(); }
PhysicsWorld& PhysicsWorld::Current() { return Of(Engine::Current()); }

Vec2 PhysicsWorld::Gravity() const { return FromB2(world_->GetGravity()); }
void PhysicsWorld::SetGravity(Vec2 gravity) { world_->SetGravity(ToB2(gravity)); }

// ---------------------------------------------------------------------------------------
// Bodies, colliders and joints

void PhysicsWorld::AddBody(Rigidbody2D& body) {
  Transform& transform = body.transform();
  b2BodyDef def;
  def.type = body.bodyType == BodyType::Dynamic     ? b2_dynamicBody
             : body.bodyType == BodyType::Kinematic ? b2_kinematicBody
                                                    : b2_staticBody;
  def.position = ToB2(transform.Position().XY());
  def.angle = transform.Rotation() * DEG_TO_RAD;
  def.linearDamping = body.linearDrag;
  def.angularDamping = body.angularDrag;
  def.gravityScale = body.gravityScale;
  def.fixedRotation = body.freezeRotation;
  def.bullet = body.continuousCollision;
  def.allowSleep = body.sleepingAllowed;
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(&body);
  // The native body must be set before the collider loop below, because NearestBody passes over
  // bodies that have none.
  body.body_ = world_->CreateBody(&def);
  // Recording the placement the body was made with keeps the next Sync from treating it as a move
  // made by the game.
  body.syncedPosition_ = transform.Position().XY();
  body.syncedRotation_ = transform.Rotation();
  body.order_ = NextOrder();
  bodies_.push_back(&body);
  // Colliders below this body now ride on it.
  for (Collider2D* collider : colliders_) {
    // A collider moves over only if its nearest body has changed. With body A above body B above a
    // collider, adding A leaves the collider on B; adding B when only A existed takes it from A to
    // B.
    if (collider->transform().IsChildOf(transform) && NearestBody(*collider) != collider->attached_) {
      DetachCollider(*collider);
      AttachCollider(*collider);
    }
  }
}

Rigidbody2D* PhysicsWorld::NearestBody(const Collider2D& collider) {
  // Climbs from the collider's own object through its parents and takes the first body with a
  // native counterpart. Bodies not yet added, or already removed, are skipped, and null means the
  // collider needs a static body of its own.
  for (const Transform* at = &collider.transform(); at != nullptr; at = at->Parent()) {
    for (Rigidbody2D* found : at->gameObject().GetComponents<Rigidbody2D>()) {
      if (found->body_ != nullptr) return found;
    }
  }
  return nullptr;
}

void PhysicsWorld::RemoveBody(Rigidbody2D& body) {
  std::erase(bodies_, &body);
  // The riders are gathered first because detaching clears attached_, the field that identifies
  // them.
  std::vector<Collider2D*> riders;
  for (Collider2D* collider : colliders_) {
    if (collider->attached_ == &body) riders.push_back(collider);
  }
  for (Collider2D* collider : riders) DetachCollider(*collider);
  // Joints on this body go with it; Box2D says goodbye to each.
  world_->DestroyBody(body.body_);
  // Cleared before the riders are attached again, or NearestBody would find this body and hand out
  // a destroyed native one. Each rider then goes to a body further up, or to its own static body.
  body.body_ = nullptr;
  for (Collider2D* collider : riders) AttachCollider(*collider);
}

void PhysicsWorld::AddCollider(Collider2D& collider) {
  collider.order_ = NextOrder();
  colliders_.push_back(&collider);
  AttachCollider(collider);
}

void PhysicsWorld::RemoveCollider(Collider2D& collider) {
  // Exit calls go out while the collider is still attached and listed. The EndContact calls that
  // detaching then raises find no pair and are ignored.
  ExitPairsOf(collider);
  DetachCollider(collider);
  std::erase(colliders_, &collider);
}

void PhysicsWorld::AttachCollider(Collider2D& collider) {
  Rigidbody2D* body = NearestBody(collider);
  collider.attached_ = body;
  // Without a body above it the collider gets a private static body at its own position and
  // rotation. A collider therefore has either attached_ or ownStaticBody_ set while attached, not
  // both, and the holder lookups below rely on that.
  if (body == nullptr) {
    const Transform& transform = collider.transform();
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = ToB2(transform.Position().XY());
    def.angle = transform.Rotation() * DEG_TO_RAD;
    collider.ownStaticBody_ = world_->CreateBody(&def);
  }
  collider.shapeDirty_ = true;
  RebuildFixtures(collider);
}

void PhysicsWorld::DetachCollider(Collider2D& collider) {
  b2Body* holder = collider.attached_ != nullptr ? collider.attached_->body_ : collider.ownStaticBody_;
  if (holder != nullptr) {
    // Whatever rested on this shape must notice that it is gone, even if it was asleep.
    for (b2ContactEdge* edge = holder->GetContactList(); edge != nullptr; edge = edge->next) {
      const b2Contact* contact = edge->contact;
      if (ColliderOf(contact->GetFixtureA()) == &collider || ColliderOf(contact->GetFixtureB()) == &collider) {
        edge->other->SetAwake(true);
      }
    }
    // Destroying a fixture ends its contacts, and Box2D reports each touching one through
    // OnEndContact. This lowers the pair's count but calls no game code, so looping over
    // colliders_ while detaching is fine.
    for (b2Fixture* fixture : collider.fixtures_) holder->DestroyFixture(fixture);
  }
  collider.fixtures_.clear();
  if (collider.ownStaticBody_ != nullptr) world_->DestroyBody(collider.ownStaticBody_);
  collider.ownStaticBody_ = nullptr;
  collider.attached_ = nullptr;
}

void PhysicsWorld::RebuildFixtures(Collider2D& collider) {
  b2Body* holder = collider.attached_ != nullptr ? collider.attached_->body_ : collider.ownStaticBody_;
  if (holder == nullptr) return;
  // Old fixtures go before new ones are made, which drops their pairs' touching counts. Since
  // pairs are judged only after the step, a rebuilt shape that touches the same collider again in
  // that step continues with Stay rather than Exit and Enter.
  for (b2Fixture* fixture : collider.fixtures_) holder->DestroyFixture(fixture);
  collider.fixtures_.clear();

  // Object-local shape points map into the body's frame: through the collider object's
  // full placement (scale and mirroring included), then back through the body's rigid one.
  const Transform& transform = collider.transform();
  const Affine2D world = transform.LocalToWorld();
  const Affine2D bodyPlacement =
      collider.attached_ != nullptr ? RigidPlacement(collider.attached_->transform()) : RigidPlacement(transform);
  // Read right to left: the offset, then the object's placement, then the inverse of the body's.
  // With a body at (5, 0), a collider object at (7, 0) scaled by 2 and an offset of (1, 0), no
  // rotation, the shape origin goes to (9, 0) in the world and (4, 0) in the body's frame.
  const Affine2D toBody = bodyPlacement.Inverse() * world * Affine2D::FromTRS(collider.offset, 0.0f, {1.0f, 1.0f});
  const Vec2 scale = transform.LossyScale();
  const Collider2D::ShapeBuildContext context{
      toBody.a, toBody.b, toBody.c, toBody.d, toBody.tx, toBody.ty, std::max(std::fabs(scale.x), std::fabs(scale.y))};
  std::vector<std::unique_ptr<b2Shape>> shapes;
  collider.BuildShapes(context, shapes);
  for (const auto& shape : shapes) {
    b2FixtureDef def;
    def.shape = shape.get();
    def.isSensor = collider.isTrigger;
    def.friction = collider.friction;
    def.restitution = collider.bounciness;
    def.density = 1.0f;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&collider);
    // CreateFixture clones the shape, so the shapes in the local vector can be freed when this
    // method returns.
    collider.fixtures_.push_back(holder->CreateFixture(&def));
  }
  if (collider.attached_ != nullptr) {
    // Must be the same expression that Sync compares against, body inverse times object placement;
    // otherwise Sync would see a difference each time and rebuild endlessly.
    StorePlacement(collider.builtPlacement_, bodyPlacement.Inverse() * world);
    collider.attached_->SetMass(collider.attached_->mass);  // spreads the mass over the new shapes
  }
  // These record what the fixtures were built from. Sync compares them with the present values to
  // decide between a rebuild, a new filter pass and nothing.
  collider.builtScale_ = scale;
  collider.builtLayer_ = collider.gameObject().Layer();
  collider.builtKey_ = collider.ShapeKey();
  collider.shapeDirty_ = false;
}

// Only lists the joint; the native one is made by the next Sync, so it does not matter whether the
// joint or its bodies are enabled first.
void PhysicsWorld::AddJoint(Joint2D& joint) { joints_.push_back(&joint); }

void PhysicsWorld::RemoveJoint(Joint2D& joint) {
  std::erase(joints_, &joint);
  // Box2D does not call SayGoodbye for a joint destroyed explicitly, so the pointer is cleared
  // here. It is already null for a joint that was never built or that went with a body.
  if (joint.joint_ != nullptr) world_->DestroyJoint(joint.joint_);
  joint.joint_ = nullptr;
}

// Called while RemoveBody destroys a body. Box2D frees the joint itself right after, so this must
// only forget the pointer, not destroy it. Setting broken_ keeps CreatePendingJoints from building
// it again.
void PhysicsWorld::OnJointGoodbye(b2Joint* native) {
  for (Joint2D* joint : joints_) {
    if (joint->joint_ != native) continue;
    joint->joint_ = nullptr;
    joint->broken_ = true;  // made again only when the game enables it again
  }
}

void PhysicsWorld::CreatePendingJoints() {
  for (Joint2D* joint : joints_) {
    if (joint->joint_ != nullptr || joint->broken_) continue;
    auto* self = joint->GetComponent<Rigidbody2D>();
    // A joint whose own body or connected body is not in the world yet stays in the list and is
    // tried again at the next Sync.
    if (self == nullptr || self->body_ == nullptr) continue;
    Rigidbody2D* other = joint->connectedBody.Get();
    if (other != nullptr && other->body_ == nullptr) continue;
    const Vec2 worldAnchor = self->transform().TransformPoint(joint->anchor);
    Vec2 worldConnected;
    if (joint->autoConfigureConnectedAnchor) {
      worldConnected = worldAnchor;
      // The derived anchor is written back to the component. With self at (2, 0), anchor (0, 1)
      // and the other body at (2, 3), both unrotated and unscaled, the world anchor is (2, 1) and
      // connectedAnchor becomes (0, -2).
      joint->connectedAnchor = other != nullptr ? other->transform().InverseTransformPoint(worldAnchor) : worldAnchor;
    } else {
      worldConnected =
          other != nullptr ? other->transform().TransformPoint(joint->connectedAnchor) : joint->connectedAnchor;
    }
    b2Body* otherBody = other != nullptr ? other->body_ : nullptr;
    if (otherBody == nullptr) {
      // A fixed point of the world: a static body of its own at the connected anchor.
      b2BodyDef def;
      def.position = ToB2(worldConnected);
      otherBody = world_->CreateBody(&def);
      worldConnected = FromB2(otherBody->GetPosition());
    }
    joint->joint_ = joint->Create(*world_, self->body_, otherBody, worldAnchor, worldConnected);
  }
}

// ---------------------------------------------------------------------------------------
// Stepping

void PhysicsWorld::Sync() {
  for (Rigidbody2D* body : bodies_) {
    const Transform& transform = body->transform();
    const Vec2 position = transform.Position().XY();
    const float rotation = transform.Rotation();
    // The exact comparison works because the synced values are read from the transform itself
    // after each step. A difference thus means something other than physics moved the object, and
    // the body is teleported and woken.
    if (position != body->syncedPosition_ || rotation != body->syncedRotation_) {
      body->body_->SetTransform(ToB2(position), rotation * DEG_TO_RAD);
      body->body_->SetAwake(true);
      body->syncedPosition_ = position;
      body->syncedRotation_ = rotation;
    }
  }
  for (Collider2D* collider : colliders_) {
    const Transform& transform = collider->transform();
    bool rebuild = collider->shapeDirty_ || collider->ShapeKey() != collider->builtKey_;
    if (collider->attached_ != nullptr) {
      // Both placements come from transforms, so a collider moving along with its body gives the
      // same result, while one shifted, turned or scaled relative to it gets new fixtures.
      const Affine2D relative = RigidPlacement(collider->attached_->transform()).Inverse() * transform.LocalToWorld();
      if (!SamePlacement(collider->builtPlacement_, relative)) rebuild = true;
    } else if (collider->ownStaticBody_ != nullptr) {
      if (transform.LossyScale() != collider->builtScale_) rebuild = true;
      const b2Vec2 at = ToB2(transform.Position().XY());
      const float angle = transform.Rotation() * DEG_TO_RAD;
      const b2Transform& current = collider->ownStaticBody_->GetTransform();
      // SetTransform keeps the position and angle exactly as given, so an unmoved collider
      // compares equal and its broad-phase entries are left alone.
      if (at.x != current.p.x || at.y != current.p.y || angle != collider->ownStaticBody_->GetAngle()) {
        collider->ownStaticBody_->SetTransform(at, angle);
      }
    }
    if (rebuild) {
      RebuildFixtures(*collider);
    } else if (collider->gameObject().Layer() != collider->builtLayer_) {
      // A layer affects filtering, not shape, so existing fixtures are kept. Refilter makes Box2D
      // ask ShouldCollide again for their contacts; rebuilt fixtures need no such request, as they
      // are filtered afresh.
      for (b2Fixture* fixture : collider->fixtures_) fixture->Refilter();
      collider->builtLayer_ = collider->gameObject().Layer();
    }
  }
  CreatePendingJoints();
}

void PhysicsWorld::FixedStep(float deltaTime) {
  // Must come before the move targets are turned into velocities, since those are measured from
  // the body's native position. deltaTime must be above zero, as it divides the distances below.
  Sync();
  // Physics moves become velocities for this one step.
  struct Restore {
    Rigidbody2D* body;
    b2Vec2 velocity;
    float angular;
  };
  std::vector<Restore> restores;
  for (Rigidbody2D* body : bodies_) {
    if (!body->hasMoveTarget_ && !body->hasRotationTarget_) continue;
    restores.push_back({body, body->body_->GetLinearVelocity(), body->body_->GetAngularVelocity()});
    if (body->hasMoveTarget_) {
      const b2Vec2 delta = ToB2(body->moveTarget_) - body->body_->GetPosition();
      // The speed that covers the distance in one step: 0.5 units in 0.02 seconds gives 25 units
      // per second. Going through velocity instead of teleporting lets the body push and hit
      // things on its way.
      body->body_->SetLinearVelocity({delta.x / deltaTime, delta.y / deltaTime});
    }
    if (body->hasRotationTarget_) {
      body->body_->SetAngularVelocity((body->rotationTarget_ * DEG_TO_RAD - body->body_->GetAngle()) / deltaTime);
    }
    body->body_->SetAwake(true);
  }

  stepping_ = true;
  world_->Step(deltaTime, VELOCITY_ITERATIONS, POSITION_ITERATIONS);
  stepping_ = false;

  // The borrowed velocities last for this one step. Only the part that was replaced is put back,
  // so a body with just a move target keeps the spin the step gave it. Clearing the flags ends the
  // request.
  for (const Restore& restore : restores) {
    Rigidbody2D* body = restore.body;
    if (body->hasMoveTarget_) body->body_->SetLinearVelocity(restore.velocity);
    if (body->hasRotationTarget_) body->body_->SetAngularVelocity(restore.angular);
    body->hasMoveTarget_ = false;
    body->hasRotationTarget_ = false;
  }
  // Simulated bodies carry their objects, which are drawn moving from where the step found them.
  for (Rigidbody2D* body : bodies_) {
    if (body->body_->GetType() == b2_staticBody) continue;
    Transform& transform = body->transform();
    // The local placement is read before the new one is set, because SetStepOrigin needs the start
    // of this step's motion.
    const Vec3 originPosition = transform.LocalPosition();
    const float originRotation = transform.LocalRotation();
    const b2Vec2 position = body->body_->GetPosition();
    // Box2D knows nothing of depth, so the object's own z is kept.
    transform.SetPosition({position.x, position.y, transform.Position().z});
    transform.SetRotation(body->body_->GetAngle() * RAD_TO_DEG);
    transform.SetStepOrigin(originPosition, originRotation);
    // Read back from the transform rather than the body: the values may be rounded on the way
    // through, and Sync would take any difference for a move by the game.
    body->syncedPosition_ = transform.Position().XY();
    body->syncedRotation_ = transform.Rotation();
  }
  DispatchContacts();
}

// ---------------------------------------------------------------------------------------
// Contacts

PhysicsWorld::Pair* PhysicsWorld::FindPair(Collider2D* a, Collider2D* b) {
  // The lower order comes first, so both argument orders find the same entry: orders 7 and 3 give
  // the key {3, 7}. OnBeginContact and IsTouching build their keys the same way.
  const PairKey key = a->Order() < b->Order() ? PairKey{a->Order(), b->Order()} : PairKey{b->Order(), a->Order()};
  auto it = pairs_.find(key);
  return it == pairs_.end() ? nullptr : &it->second;
}

void PhysicsWorld::OnBeginContact(b2Fixture* fixtureA, b2Fixture* fixtureB) {
  Collider2D* a = ColliderOf(fixtureA);
  Collider2D* b = ColliderOf(fixtureB);
  if (a == nullptr || b == nullptr || a == b) return;
  if (a->Order() > b->Order()) std::swap(a, b);
  Pair& pair = pairs_[{a->Order(), b->Order()}];
  // A null rawA marks an entry just created by the lookup. The raw pointers serve to compare
  // identity, while a and b are checked through Get() before use, since their colliders may be
  // gone by then.
  if (pair.rawA == nullptr) {
    pair.a = a;
    pair.b = b;
    pair.rawA = a;
    pair.rawB = b;
  }
  pair.trigger = fixtureA->IsSensor() || fixtureB->IsSensor();
  // Counts touching fixture pairs, not colliders. If two fixtures of one collider rest on the same
  // floor the count is 2, and it takes two EndContact calls before the pair counts as apart.
  ++pair.touching;
}

void PhysicsWorld::OnEndContact(b2Fixture* fixtureA, b2Fixture* fixtureB) {
  Collider2D* a = ColliderOf(fixtureA);
  Collider2D* b = ColliderOf(fixtureB);
  if (a == nullptr || b == nullptr) return;
  if (Pair* pair = FindPair(a, b); pair != nullptr && pair->touching > 0) --pair->touching;
}

void PhysicsWorld::OnPreSolve(b2Fixture* fixtureA, b2Fixture* fixtureB, const std::vector<ContactPoint2D>& points,
                              Vec2 normal) {
  Collider2D* a = ColliderOf(fixtureA);
  Collider2D* b = ColliderOf(fixtureB);
  Pair* pair = FindPair(a, b);
  if (pair == nullptr) return;
  // Stored with the normal pointing from the pair's first collider to its second.
  const bool flipped = a != pair->rawA;
  pair->normal = flipped ? -normal : normal;
  pair->points = points;
  for (ContactPoint2D& point : pair->points) point.normal = pair->normal;
}

bool PhysicsWorld::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) const {
  const Collider2D* a = ColliderOf(fixtureA);
  const Collider2D* b = ColliderOf(fixtureB);
  if (a == nullptr || b == nullptr) return true;
  return !Layers::GetIgnoreLayerCollision(a->gameObject().Layer(), b->gameObject().Layer());
}

namespace {
enum Phase { ENTER = 0, STAY = 1, EXIT = 2 };

// The components that hear about a contact of `self`: those of its object and, when the
// collider rides on a body of another object, those of the body's object.
std::vector<Ref<Component>> Receivers(Collider2D& self) {
  // The list is a snapshot of references, because a callback may add, remove or destroy components
  // while Send is going through it.
  std::vector<Ref<Component>> receivers;
  auto add = [&](GameObject& object) {
    for (const auto& component : object.Components()) {
      if (component->IsActiveAndEnabled()) receivers.emplace_back(component.get());
    }
  };
  add(self.gameObject());
  if (Rigidbody2D* body = self.AttachedRigidbody(); body != nullptr && &body->gameObject() != &self.gameObject()) {
    add(body->gameObject());
  }
  return receivers;
}

Collision2D CollisionFor(Collider2D& self, Collider2D& other, const std::vector<ContactPoint2D>& points,
                         Vec2 normalTowardsSelf) {
  Collision2D collision;
  collision.collider = &other;
  collision.otherCollider = &self;
  collision.gameObject = &other.gameObject();
  collision.rigidbody = other.AttachedRigidbody();
  // A collider without a body counts as standing still. If self falls at (0, -5) onto one, the
  // relative velocity is (0, 5).
  const Vec2 otherVelocity = collision.rigidbody != nullptr ? collision.rigidbody->Velocity() : Vec2{};
  const Vec2 selfVelocity = self.AttachedRigidbody() != nullptr ? self.AttachedRigidbody()->Velocity() : Vec2{};
  collision.relativeVelocity = otherVelocity - selfVelocity;
  for (const ContactPoint2D& point : points) collision.contacts.push_back({point.point, normalTowardsSelf});
  return collision;
}

void Send(Collider2D& self, Collider2D& other, bool trigger, int phase, const std::vector<ContactPoint2D>& points,
          Vec2 normalTowardsSelf) {
  const Collision2D collision = trigger ? Collision2D{} : CollisionFor(self, other, points, normalTowardsSelf);
  Ref<Collider2D> otherRef = &other;
  for (const Ref<Component>& ref : Receivers(self)) {
    Component* receiver = ref.Get();
    // An earlier receiver may have destroyed this component or the other collider. Checking both
    // before each call also keeps the raw pointers inside `collision` from being used after the
    // other collider is gone.
    if (receiver == nullptr || !otherRef) continue;
    if (trigger) {
      if (phase == ENTER) receiver->OnTriggerEnter2D(other);
      if (phase == STAY) receiver->OnTriggerStay2D(other);
      if (phase == EXIT) receiver->OnTriggerExit2D(other);
    } else {
      if (phase == ENTER) receiver->OnCollisionEnter2D(collision);
      if (phase == STAY) receiver->OnCollisionStay2D(collision);
      if (phase == EXIT) receiver->OnCollisionExit2D(collision);
    }
  }
}
}  // namespace

void PhysicsWorld::Deliver(const Pair& pair, int phase) {
  Collider2D* a = pair.a.Get();
  Collider2D* b = pair.b.Get();
  if (a == nullptr || b == nullptr) return;
  // A destroyed object is out of the game at once: it touches nothing any more, and its
  // Exit comes when it is removed at the end of the frame.
  if (phase != EXIT && (a->gameObject().IsDestroying() || b->gameObject().IsDestroying())) return;
  // The stored normal points from a to b: towards b for b, towards a for a.
  Send(*a, *b, pair.trigger, phase, pair.points, -pair.normal);
  // Checked again because the callbacks just sent to a may have destroyed either collider.
  if (pair.b.Get() != nullptr && pair.a.Get() != nullptr) Send(*b, *a, pair.trigger, phase, pair.points, pair.normal);
}

void PhysicsWorld::DispatchContacts() {
  struct Event {
    PairKey key;
    Pair pair;
    int phase;
  };
  std::vector<Event> events;
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    // The first touch gives Enter, later steps give Stay, and a count of zero gives Exit if the
    // pair was reported. A pair that began and ended between two dispatches is dropped without any
    // call. Events hold copies of the pairs, as callbacks can erase entries from pairs_.
    Pair& pair = it->second;
    if (pair.touching > 0) {
      events.push_back({it->first, pair, pair.reported ? STAY : ENTER});
      pair.reported = true;
      ++it;
    } else {
      if (pair.reported) events.push_back({it->first, pair, EXIT});
      it = pairs_.erase(it);
    }
  }
  // Callbacks may disable colliders (which delivers their Exit at once) or destroy objects;
  // an Enter or Stay is delivered only while its pair still exists.
  for (const Event& event : events) {
    if (event.phase != EXIT && pairs_.find(event.key) == pairs_.end()) continue;
    Deliver(event.pair, event.phase);
  }
}

void PhysicsWorld::ExitPairsOf(Collider2D& collider) {
  // The entries are erased before any Exit is sent, so callbacks that remove further colliders
  // cannot disturb this loop or cause the same Exit twice.
  std::vector<Pair> exits;
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    if (it->second.rawA == &collider || it->second.rawB == &collider) {
      if (it->second.reported) exits.push_back(it->second);
      it = pairs_.erase(it);
    } else {
      ++it;
    }
  }
  for (const Pair& pair : exits) Deliver(pair, EXIT);
}

bool PhysicsWorld::IsTouching(const Collider2D& a, const Collider2D& b) const {
  const PairKey key = a.Order() < b.Order() ? PairKey{a.Order(), b.Order()} : PairKey{b.Order(), a.Order()};
  auto it = pairs_.find(key);
  return it != pairs_.end() && it->second.touching > 0;
}

bool PhysicsWorld::IsTouchingLayers(const Collider2D& collider, std::uint32_t layerMask) const {
  for (const auto& [key, pair] : pairs_) {
    if (pair.touching <= 0) continue;
    // Finds which side of the pair is the given collider and takes the opposite one; pairs it has
    // no part in give null and are passed over.
    const Collider2D* other = pair.rawA == &collider ? pair.b.Get() : (pair.rawB == &collider ? pair.a.Get() : nullptr);
    if (other != nullptr && (LayerBit(*other) & layerMask) != 0) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------------------
// Queries

template <class Visit>
void PhysicsWorld::QueryShape(const b2Shape& shape, const b2Transform& where, std::uint32_t layerMask, Visit&& visit) {
  Sync();
  b2AABB box;
  shape.ComputeAABB(&box, where, 0);
  struct Callback final : b2QueryCallback {
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* fixture) override {
      found.push_back(fixture);
      return true;
    }
  } callback;
  // The first pass collects fixtures whose bounding boxes meet the query's, which may include near
  // misses. The exact test follows once the tree query has finished.
  world_->QueryAABB(&callback, box);
  for (b2Fixture* fixture : callback.found) {
    Collider2D* collider = ColliderOf(fixture);
    if (collider == nullptr || (LayerBit(*collider) & layerMask) == 0) continue;
    if (fixture->IsSensor() && !queriesHitTriggers) continue;
    const b2Shape* other = fixture->GetShape();
    for (int child = 0; child < other->GetChildCount(); ++child) {
      if (b2TestOverlap(&shape, 0, other, child, where, fixture->GetBody()->GetTransform())) {
        visit(collider);
        // One visit per fixture is enough, even if several children of a chain overlap. A collider
        // with several fixtures can still be visited more than once, so Collect removes
        // duplicates.
        break;
      }
    }
  }
}

std::vector<Collider2D*> PhysicsWorld::Collect(const b2Shape& shape, const b2Transform& where, std::uint32_t layerMask,
                                               bool firstOnly) {
  std::vector<Collider2D*> found;
  QueryShape(shape, where, layerMask, [&](Collider2D* collider) {
    if (std::find(found.begin(), found.end(), collider) == found.end()) found.push_back(collider);
  });
  const auto earlier = [](const Collider2D* x, const Collider2D* y) { return x->Order() < y->Order(); };
  if (firstOnly && !found.empty()) {
    // Box2D's reporting order depends on its tree, so the earliest collider by Order() is chosen
    // instead. This gives the same collider as the front of the full sorted list without sorting.
    Collider2D* first = *std::min_element(found.begin(), found.end(), earlier);
    found.assign(1, first);
    return found;
  }
  std::sort(found.begin(), found.end(), earlier);
  return found;
}

namespace {
b2PolygonShape BoxShape(Vec2 size) {
  b2PolygonShape box;
  // SetAsBox takes half sizes. The lower limit keeps a box of zero width or height from collapsing
  // into a degenerate polygon.
  box.SetAsBox(std::max(size.x * 0.5f, b2_linearSlop), std::max(size.y * 0.5f, b2_linearSlop));
  return box;
}
b2CircleShape CircleShape(float radius) {
  b2CircleShape circle;
  circle.m_radius = std::max(radius, 0.0f);
  return circle;
}
b2Transform Placement(Vec2 center, float angleDegrees) {
  return b2Transform(ToB2(center), b2Rot(angleDegrees * DEG_TO_RAD));
}
Collider2D* First(const std::vector<Collider2D*>& found) { return found.empty() ? nullptr : found.front(); }
}  // namespace

Collider2D* PhysicsWorld::OverlapPoint(Vec2 point, std::uint32_t layerMask) {
  // A point is tested as a circle of radius zero, which sends it through the same filtering and
  // ordering as the other queries.
  return First(Collect(CircleShape(0.0f), Placement(point, 0.0f), layerMask, true));
}
Collider2D* PhysicsWorld::OverlapCircle(Vec2 center, float radius, std::uint32_t layerMask) {
  return First(Collect(CircleShape(radius), Placement(center, 0.0f), layerMask, true));
}
std::vector<Collider2D*> PhysicsWorld::OverlapCircleAll(Vec2 center, float radius, std::uint32_t layerMask) {
  return Collect(CircleShape(radius), Placement(center, 0.0f), layerMask, false);
}
Collider2D* PhysicsWorld::OverlapBox(Vec2 center, Vec2 size, float angleDegrees, std::uint32_t layerMask) {
  return First(Collect(BoxShape(size), Placement(center, angleDegrees), layerMask, true));
}
std::vector<Collider2D*> PhysicsWorld::OverlapBoxAll(Vec2 center, Vec2 size, float angleDegrees,
                                                     std::uint32_t layerMask) {
  return Collect(BoxShape(size), Placement(center, angleDegrees), layerMask, false);
}
Collider2D* PhysicsWorld::OverlapArea(Vec2 pointA, Vec2 pointB, std::uint32_t layerMask) {
  // The corners may come in any order: (3, 1) and (1, 5) give size (2, 4) around the centre (2,
  // 3).
  const Vec2 size{std::fabs(pointB.x - pointA.x), std::fabs(pointB.y - pointA.y)};
  return OverlapBox((pointA + pointB) * 0.5f, size, 0.0f, layerMask);
}
std::vector<Collider2D*> PhysicsWorld::OverlapAreaAll(Vec2 pointA, Vec2 pointB, std::uint32_t layerMask) {
  const Vec2 size{std::fabs(pointB.x - pointA.x), std::fabs(pointB.y - pointA.y)};
  return OverlapBoxAll((pointA + pointB) * 0.5f, size, 0.0f, layerMask);
}

RaycastHit2D PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, std::uint32_t layerMask) {
  RaycastHit2D hit;
  const float length = direction.Length();
  if (length <= 0.0f || distance <= 0.0f) return hit;
  Sync();
  // The direction need not be a unit vector. From the origin, direction (3, 4) has length 5, so a
  // distance of 10 scales it by 2 and the ray ends at (6, 8).
  const Vec2 end = origin + direction * (distance / length);
  struct Callback final : b2RayCastCallback {
    std::uint32_t mask;
    bool hitTriggers;
    RaycastHit2D* hit;
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
      Collider2D* collider = ColliderOf(fixture);
      // Returning -1 tells Box2D to ignore this fixture and go on with the ray unclipped, so
      // filtered colliders do not hide those behind them.
      if (collider == nullptr || (LayerBit(*collider) & mask) == 0) return -1.0f;
      if (fixture->IsSensor() && !hitTriggers) return -1.0f;
      hit->collider = collider;
      hit->point = FromB2(point);
      hit->normal = FromB2(normal);
      hit->fraction = fraction;
      return fraction;  // clip the ray: the nearest hit wins
    }
  } callback;
  callback.mask = layerMask;
  callback.hitTriggers = queriesHitTriggers;
  callback.hit = &hit;
  world_->RayCast(&callback, ToB2(origin), ToB2(end));
  // The fraction is measured along the whole ray, whose length is `distance`: a hit at 0.25 of a
  // 10-unit ray is 2.5 units away. Without a hit the result stays at its defaults and converts to
  // false.
  if (hit.collider != nullptr) hit.distance = hit.fraction * distance;
  return hit;
}

}  // namespace engine
