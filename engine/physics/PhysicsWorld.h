#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/base/Vector.h"
#include "engine/core/EngineModule.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsTypes.h"

class b2Body;
class b2Fixture;
class b2Joint;
class b2Shape;
class b2World;
struct b2Transform;

namespace engine {

class Collider2D;
class Engine;
class Joint2D;
class Rigidbody2D;

// The Box2D world of one engine. Each fixed step it pushes moved transforms into the bodies,
// steps the simulation, writes the bodies back into their transforms (with the placement they
// had before as their step origin, which the renderer interpolates from) and then delivers the
// contact callbacks: Enter when a pair starts touching, Stay on every step it still does,
// Exit when it stops or when one side is disabled or destroyed.
class PhysicsWorld final : public EngineModule {
 public:
  static constexpr int VELOCITY_ITERATIONS = 8;
  static constexpr int POSITION_ITERATIONS = 3;
  static constexpr Vec2 DEFAULT_GRAVITY{0.0f, -9.81f};  // units per second squared

  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;

  // The world of the engine running the current frame (created on first use).
  static PhysicsWorld& Current();
  static PhysicsWorld& Of(Engine& engine);

  Vec2 Gravity() const;
  void SetGravity(Vec2 gravity);
  bool queriesHitTriggers = true;

  // Queries. Masks are layer bits (1 << layer); results come in creation order.
  Collider2D* OverlapPoint(Vec2 point, std::uint32_t layerMask = ALL_LAYERS);
  Collider2D* OverlapCircle(Vec2 center, float radius, std::uint32_t layerMask = ALL_LAYERS);
  std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius, std::uint32_t layerMask = ALL_LAYERS);
  Collider2D* OverlapBox(Vec2 center, Vec2 size, float angleDegrees, std::uint32_t layerMask = ALL_LAYERS);
  std::vector<Collider2D*> OverlapBoxAll(Vec2 center, Vec2 size, float angleDegrees,
                                         std::uint32_t layerMask = ALL_LAYERS);
  // The box between two corners.
  Collider2D* OverlapArea(Vec2 pointA, Vec2 pointB, std::uint32_t layerMask = ALL_LAYERS);
  std::vector<Collider2D*> OverlapAreaAll(Vec2 pointA, Vec2 pointB, std::uint32_t layerMask = ALL_LAYERS);
  // The nearest hit along the ray (triggers only when queriesHitTriggers).
  RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, std::uint32_t layerMask = ALL_LAYERS);

  void FixedStep(float deltaTime) override;

  // Bookkeeping for the components.
  void AddBody(Rigidbody2D& body);
  void RemoveBody(Rigidbody2D& body);
  void AddCollider(Collider2D& collider);
  void RemoveCollider(Collider2D& collider);
  void AddJoint(Joint2D& joint);
  void RemoveJoint(Joint2D& joint);
  // Brings fixtures and static bodies up to date with transforms and fields (before a step,
  // and before a query, so both see what the game just changed).
  void Sync();
  bool IsTouching(const Collider2D& a, const Collider2D& b) const;
  bool IsTouchingLayers(const Collider2D& collider, std::uint32_t layerMask) const;

  b2World& World() { return *world_; }
  std::uint64_t NextOrder() { return ++order_; }

  // Box2D's callbacks, through these.
  void OnBeginContact(b2Fixture* a, b2Fixture* b);
  void OnEndContact(b2Fixture* a, b2Fixture* b);
  void OnPreSolve(b2Fixture* a, b2Fixture* b, const std::vector<ContactPoint2D>& points, Vec2 normal);
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) const;
  void OnJointGoodbye(b2Joint* joint);

 private:
  class Listener;

  struct Pair {
    Ref<Collider2D> a;
    Ref<Collider2D> b;
    Collider2D* rawA = nullptr;  // identity even after a side is gone
    Collider2D* rawB = nullptr;
    int touching = 0;       // touching fixture pairs
    bool reported = false;  // Enter delivered
    bool trigger = false;
    std::vector<ContactPoint2D> points;  // latest manifold, normal from a to b
    Vec2 normal;
  };
  using PairKey = std::pair<std::uint64_t, std::uint64_t>;

  Pair* FindPair(Collider2D* a, Collider2D* b);
  // The first simulated body on the collider's object or above it.
  static Rigidbody2D* NearestBody(const Collider2D& collider);
  void AttachCollider(Collider2D& collider);
  void DetachCollider(Collider2D& collider);
  void RebuildFixtures(Collider2D& collider);
  void DispatchContacts();
  void Deliver(const Pair& pair, int phase);
  void ExitPairsOf(Collider2D& collider);
  void CreatePendingJoints();
  template <class Visit>
  void QueryShape(const b2Shape& shape, const b2Transform& where, std::uint32_t layerMask, Visit&& visit);
  std::vector<Collider2D*> Collect(const b2Shape& shape, const b2Transform& where, std::uint32_t layerMask,
                                   bool firstOnly);

  Engine& engine_;
  std::unique_ptr<b2World> world_;
  std::unique_ptr<Listener> listener_;
  std::vector<Rigidbody2D*> bodies_;
  std::vector<Collider2D*> colliders_;
  std::vector<Joint2D*> joints_;
  std::map<PairKey, Pair> pairs_;  // keyed by the colliders' creation order: deterministic
  std::uint64_t order_ = 0;
  bool stepping_ = false;
};

// Static forms of the world's queries and settings, in the vocabulary game code uses.
class Physics2D {
 public:
  static Vec2 Gravity() { return PhysicsWorld::Current().Gravity(); }
  static void SetGravity(Vec2 gravity) { PhysicsWorld::Current().SetGravity(gravity); }
  static Collider2D* OverlapPoint(Vec2 p, std::uint32_t mask = ALL_LAYERS) {
    return PhysicsWorld::Current().OverlapPoint(p, mask);
  }
  static Collider2D* OverlapCircle(Vec2 c, float r, std::uint32_t mask = ALL_LAYERS) {
    return PhysicsWorld::Current().OverlapCircle(c, r, mask);
  }
  static std::vector<Collider2D*> OverlapCircleAll(Vec2 c, float r, std::uint32_t mask = ALL_LAYERS) {
    return PhysicsWorld::Current().OverlapCircleAll(c, r, mask);
  }
  static Collider2D* OverlapBox(Vec2 c, Vec2 size, float angle, std::uint32_t mask = ALL_LAYERS) {
    return PhysicsWorld::Current().OverlapBox(c, size, angle, mask);
  }
  static std::vector<Collider2D*> OverlapBoxAll(Vec2 c, Vec2 size, float angle, std::uint32_t mask = ALL_LAYERS) {
    return PhysicsWorld::Current().OverlapBoxAll(c, size, angle, mask);
  }
  static Collider2D* OverlapArea(Vec2 a, Vec2 b, std::uint32_t mask = ALL_LAYERS) {
    return PhysicsWorld::Current().OverlapArea(a, b, mask);
  }
  static std::vector<Collider2D*> OverlapAreaAll(Vec2 a, Vec2 b, std::uint32_t mask = ALL_LAYERS) {
    return PhysicsWorld::Current().OverlapAreaAll(a, b, mask);
  }
  static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, std::uint32_t mask = ALL_LAYERS) {
    return PhysicsWorld::Current().Raycast(origin, direction, distance, mask);
  }
};

}  // namespace engine
