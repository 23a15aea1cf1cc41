#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Vector.h"
#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

class b2Body;
class b2Fixture;
class b2Shape;

namespace engine {

class ComponentRegistry;
class PhysicsWorld;
class Rigidbody2D;

// A shape on its object. It moves with the nearest Rigidbody2D on its object or above it;
// without one it stands on a static body of its own that follows the transform. A trigger
// reports overlaps (OnTrigger*) and blocks nothing; a solid collider collides (OnCollision*).
class Collider2D : public Component {
 public:
  bool isTrigger = false;
  Vec2 offset;  // local units, from the object's origin
  float friction = PhysicsMaterial2D{}.friction;
  float bounciness = PhysicsMaterial2D{}.bounciness;

  void SetTrigger(bool trigger);
  void SetOffset(Vec2 value);
  void SetMaterial(PhysicsMaterial2D material);

  Rigidbody2D* AttachedRigidbody() const { return attached_; }
  // World-space box around the shape (empty at the origin while not simulated).
  Bounds2D Bounds() const;
  bool OverlapPoint(Vec2 worldPoint) const;
  // The point of the shape nearest to `worldPoint`; the point itself when inside.
  Vec2 ClosestPoint(Vec2 worldPoint) const;
  bool IsTouching(const Collider2D& other) const;
  bool IsTouchingLayers(std::uint32_t layerMask = ALL_LAYERS) const;

  // Fields may be written directly at any time: the world compares them with what the
  // fixtures were built from before each step and each query, and rebuilds on a change.
  void MarkShapeDirty() { shapeDirty_ = true; }

  const std::vector<b2Fixture*>& Fixtures() const { return fixtures_; }
  std::uint64_t Order() const { return order_; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Shapes in the local space of the object (offset and scale applied by the caller through
  // `toBody`, the object-to-body transform).
  struct ShapeBuildContext;
  virtual void BuildShapes(const ShapeBuildContext& context, std::vector<std::unique_ptr<b2Shape>>& out) const = 0;
  // Appends the subclass's shape fields, so a change to any of them is noticed.
  virtual void AppendShapeKey(std::vector<float>& key) const = 0;
  template <class Fields>
  static void RegisterCommonFields(Fields& fields) {
    fields.Add("isTrigger", &Collider2D::isTrigger)
        .Add("offset", &Collider2D::offset)
        .Add("friction", &Collider2D::friction)
        .Add("bounciness", &Collider2D::bounciness);
  }

 private:
  friend class PhysicsWorld;
  PhysicsWorld& World() const;
  // Every field the fixtures depend on, in one list.
  std::vector<float> ShapeKey() const;

  Rigidbody2D* attached_ = nullptr;
  b2Body* ownStaticBody_ = nullptr;
  std::vector<b2Fixture*> fixtures_;
  bool shapeDirty_ = true;
  int builtLayer_ = -1;
  // The placement the fixtures were built for: relative to the body, or (on an own static
  // body) the object's lossy scale, whose change needs a rebuild while moves do not.
  float builtPlacement_[6] = {};
  std::vector<float> builtKey_;  // the fields the fixtures were built from
  Vec2 builtScale_;
  std::uint64_t order_ = 0;
};

// Affine map used while building shapes: object-local point -> body-local point.
struct Collider2D::ShapeBuildContext {
  float a, b, c, d, tx, ty;  // x' = a*x + c*y + tx, y' = b*x + d*y + ty
  float radiusScale;         // how circles scale (the larger absolute axis scale)
  Vec2 Map(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  bool Mirrored() const { return a * d - b * c < 0.0f; }
};

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size{1.0f, 1.0f};  // local units
  void SetSize(Vec2 value);
  static void Register(ComponentRegistry& registry);

 protected:
  void BuildShapes(const ShapeBuildContext& context, std::vector<std::unique_ptr<b2Shape>>& out) const override;
  void AppendShapeKey(std::vector<float>& key) const override;
};

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;  // local units
  void SetRadius(float value);
  static void Register(ComponentRegistry& registry);

 protected:
  void BuildShapes(const ShapeBuildContext& context, std::vector<std::unique_ptr<b2Shape>>& out) const override;
  void AppendShapeKey(std::vector<float>& key) const override;
};

// A closed polygon, convex or not (split into convex pieces of at most 8 vertices).
class PolygonCollider2D : public Collider2D {
 public:
  std::vector<Vec2> points;  // local units, in order around the outline
  void SetPoints(std::vector<Vec2> value);
  static void Register(ComponentRegistry& registry);

 protected:
  void BuildShapes(const ShapeBuildContext& context, std::vector<std::unique_ptr<b2Shape>>& out) const override;
  void AppendShapeKey(std::vector<float>& key) const override;
};

// An open line of segments (a floor, a one-way outline); two points at least.
class EdgeCollider2D : public Collider2D {
 public:
  std::vector<Vec2> points;  // local units
  void SetPoints(std::vector<Vec2> value);
  static void Register(ComponentRegistry& registry);

 protected:
  void BuildShapes(const ShapeBuildContext& context, std::vector<std::unique_ptr<b2Shape>>& out) const override;
  void AppendShapeKey(std::vector<float>& key) const override;
};

}  // namespace engine
