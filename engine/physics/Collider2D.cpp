/*
 * Turns collider fields into Box2D shapes and answers geometric questions from the fixtures made
 * of them. Each subclass maps its local points through the build context; boxes and polygons then
 * share one path that welds, orients and, where needed, cuts the outline into triangles, because a
 * Box2D polygon must be convex and has a vertex limit. PhysicsWorld gets a collider on enabling,
 * loses it on disabling and fills the fixture list read here. Setters either update live fixtures
 * or mark the shape dirty for a rebuild; ShapeKey lists the field values so that direct writes
 * show up too.
 */
#include "engine/physics/Collider2D.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {

b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }

// Twice the signed area of triangle o, a, b: positive when the path turns left. (0,0), (1,0),
// (0,1) gives 1; swapping the last two gives -1.
float Cross(b2Vec2 o, b2Vec2 a, b2Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

float SignedArea(const std::vector<b2Vec2>& points) {
  float area = 0.0f;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const b2Vec2& p = points[i];
    const b2Vec2& q = points[(i + 1) % points.size()];
    area += p.x * q.y - q.x * p.y;
  }
  return area * 0.5f;
}

// Drops points closer than Box2D welds together, so no shape it builds degenerates.
std::vector<b2Vec2> Welded(std::vector<b2Vec2> points, bool closed) {
  std::vector<b2Vec2> kept;
  for (const b2Vec2& p : points) {
    // Distance is measured from the last kept point, so a run of tiny steps does not vanish as a
    // whole: of points at 0, 0.6, 1.2, 1.8 and 2.4 slops, those at 0, 1.2 and 2.4 stay.
    if (kept.empty() || b2DistanceSquared(kept.back(), p) > b2_linearSlop * b2_linearSlop) kept.push_back(p);
  }
  if (closed && kept.size() > 1 && b2DistanceSquared(kept.front(), kept.back()) <= b2_linearSlop * b2_linearSlop) {
    kept.pop_back();
  }
  return kept;
}

bool IsConvex(const std::vector<b2Vec2>& ccw) {
  for (std::size_t i = 0; i < ccw.size(); ++i) {
    if (Cross(ccw[i], ccw[(i + 1) % ccw.size()], ccw[(i + 2) % ccw.size()]) < 0.0f) return false;
  }
  return true;
}

// Cross is twice the area, so a triangle must cover more than 2 squared slops, and each side must
// be longer than one slop.
bool UsableTriangle(b2Vec2 a, b2Vec2 b, b2Vec2 c) {
  const float minEdge = b2_linearSlop * b2_linearSlop;
  return std::fabs(Cross(a, b, c)) > 4.0f * minEdge && b2DistanceSquared(a, b) > minEdge &&
         b2DistanceSquared(b, c) > minEdge && b2DistanceSquared(c, a) > minEdge;
}

void AddPolygon(const std::vector<b2Vec2>& points, std::vector<std::unique_ptr<b2Shape>>& out) {
  auto shape = std::make_unique<b2PolygonShape>();
  shape->Set(points.data(), static_cast<int32>(points.size()));
  out.push_back(std::move(shape));
}

bool PointInTriangle(b2Vec2 p, b2Vec2 a, b2Vec2 b, b2Vec2 c) {
  return Cross(a, b, p) >= 0.0f && Cross(b, c, p) >= 0.0f && Cross(c, a, p) >= 0.0f;
}

// A simple polygon as convex shapes: itself when convex with at most 8 vertices, otherwise
// the triangles of ear clipping.
void AddOutline(std::vector<b2Vec2> points, std::vector<std::unique_ptr<b2Shape>>& out) {
  points = Welded(std::move(points), true);
  if (points.size() < 3) return;
  // A mirrored object (negative scale on one axis) maps a counter-clockwise outline to a clockwise
  // one; the convexity and ear tests below both need it turned back.
  if (SignedArea(points) < 0.0f) std::reverse(points.begin(), points.end());
  if (std::fabs(SignedArea(points)) <= b2_linearSlop * b2_linearSlop) return;
  if (points.size() <= b2_maxPolygonVertices && IsConvex(points)) {
    AddPolygon(points, out);
    return;
  }
  std::vector<b2Vec2> ring = points;
  // Each pass removes one corner or ends the loop, so a ring of n corners gives at most n - 2
  // triangles: an L with 6 corners takes 3 clips plus the final triangle, 4 in all.
  std::size_t guard = ring.size() * ring.size();
  while (ring.size() > 3 && guard-- > 0) {
    bool clipped = false;
    for (std::size_t i = 0; i < ring.size(); ++i) {
      const b2Vec2 a = ring[(i + ring.size() - 1) % ring.size()];
      const b2Vec2 b = ring[i];
      const b2Vec2 c = ring[(i + 1) % ring.size()];
      if (Cross(a, b, c) <= 0.0f) continue;  // reflex corner
      bool empty = true;
      for (const b2Vec2& p : ring) {
        // Corners are matched by position, not index: a second vertex at the same place lies on
        // the triangle's border, which PointInTriangle counts as inside, and would block the ear.
        if ((p.x == a.x && p.y == a.y) || (p.x == b.x && p.y == b.y) || (p.x == c.x && p.y == c.y)) continue;
        if (PointInTriangle(p, a, b, c)) {
          empty = false;
          break;
        }
      }
      if (!empty) continue;
      // A sliver adds no shape but still leaves the ring, so clipping can go on.
      if (UsableTriangle(a, b, c)) AddPolygon({a, b, c}, out);
      ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // self-intersecting outline: keep what was clipped so far
  }
  if (ring.size() == 3 && UsableTriangle(ring[0], ring[1], ring[2])) AddPolygon(ring, out);
}

}  // namespace

PhysicsWorld& Collider2D::World() const { return PhysicsWorld::Of(GetEngine()); }

void Collider2D::OnEnable() { World().AddCollider(*this); }
void Collider2D::OnDisable() { World().RemoveCollider(*this); }

void Collider2D::SetTrigger(bool trigger) {
  isTrigger = trigger;
  for (b2Fixture* fixture : fixtures_) fixture->SetSensor(trigger);
}

void Collider2D::SetOffset(Vec2 value) {
  offset = value;
  shapeDirty_ = true;
}

void Collider2D::SetMaterial(PhysicsMaterial2D material) {
  friction = material.friction;
  bounciness = material.bounciness;
  for (b2Fixture* fixture : fixtures_) {
    fixture->SetFriction(friction);
    fixture->SetRestitution(bounciness);
  }
}

Bounds2D Collider2D::Bounds() const {
  if (fixtures_.empty()) return {};
  if (shapeDirty_) World().Sync();
  b2AABB total;
  total.lowerBound.SetZero();
  total.upperBound.SetZero();
  // The first box replaces the zero box instead of joining it; otherwise a shape from (5,5) to
  // (6,6) would report bounds reaching back to the origin.
  bool first = true;
  for (const b2Fixture* fixture : fixtures_) {
    const b2Shape* shape = fixture->GetShape();
    for (int child = 0; child < shape->GetChildCount(); ++child) {
      b2AABB box;
      shape->ComputeAABB(&box, fixture->GetBody()->GetTransform(), child);
      if (first)
        total = box;
      else
        total.Combine(box);
      first = false;
    }
  }
  return {{total.lowerBound.x, total.lowerBound.y}, {total.upperBound.x, total.upperBound.y}};
}

// Box2D's edge shape has no inside and its point test is false, so an EdgeCollider2D never
// contains a point.
bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
  for (const b2Fixture* fixture : fixtures_) {
    if (fixture->TestPoint(ToB2(worldPoint))) return true;
  }
  return false;
}

// Measures from a circle of radius 0 placed at the point to each shape and keeps the nearest hit.
// Without fixtures, the given point comes back unchanged.
Vec2 Collider2D::ClosestPoint(Vec2 worldPoint) const {
  b2CircleShape point;
  point.m_radius = 0.0f;
  float bestDistance = std::numeric_limits<float>::max();
  Vec2 best = worldPoint;
  for (const b2Fixture* fixture : fixtures_) {
    const b2Shape* shape = fixture->GetShape();
    for (int child = 0; child < shape->GetChildCount(); ++child) {
      b2DistanceInput input;
      input.proxyA.Set(&point, 0);
      input.proxyB.Set(shape, child);
      input.transformA = b2Transform(ToB2(worldPoint), b2Rot(0.0f));
      input.transformB = fixture->GetBody()->GetTransform();
      input.useRadii = true;
      b2SimplexCache cache;
      cache.count = 0;
      b2DistanceOutput output;
      b2Distance(&output, &cache, &input);
      if (output.distance <= 0.0f) return worldPoint;  // inside
      if (output.distance < bestDistance) {
        bestDistance = output.distance;
        best = {output.pointB.x, output.pointB.y};
      }
    }
  }
  return best;
}

// Holds the common values first, then the subclass's. A new field that affects the fixtures has to
// be added here or in AppendShapeKey, or a direct write to it goes unnoticed.
std::vector<float> Collider2D::ShapeKey() const {
  std::vector<float> key{isTrigger ? 1.0f : 0.0f, offset.x, offset.y, friction, bounciness};
  AppendShapeKey(key);
  return key;
}

void BoxCollider2D::AppendShapeKey(std::vector<float>& key) const {
  key.push_back(size.x);
  key.push_back(size.y);
}

void CircleCollider2D::AppendShapeKey(std::vector<float>& key) const { key.push_back(radius); }

void PolygonCollider2D::AppendShapeKey(std::vector<float>& key) const {
  for (const Vec2& p : points) {
    key.push_back(p.x);
    key.push_back(p.y);
  }
}

void EdgeCollider2D::AppendShapeKey(std::vector<float>& key) const {
  for (const Vec2& p : points) {
    key.push_back(p.x);
    key.push_back(p.y);
  }
}

bool Collider2D::IsTouching(const Collider2D& other) const { return World().IsTouching(*this, other); }

bool Collider2D::IsTouchingLayers(std::uint32_t layerMask) const { return World().IsTouchingLayers(*this, layerMask); }

// ---------------------------------------------------------------------------------------

void BoxCollider2D::SetSize(Vec2 value) {
  size = value;
  MarkShapeDirty();
}

void BoxCollider2D::BuildShapes(const ShapeBuildContext& context, std::vector<std::unique_ptr<b2Shape>>& out) const {
  const Vec2 half = size * 0.5f;
  const Vec2 corners[4] = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
  std::vector<b2Vec2> points;
  // Each corner is mapped on its own because the transform may rotate, shear or mirror, which can
  // turn the box into a parallelogram.
  for (const Vec2& corner : corners) points.push_back(ToB2(context.Map(corner)));
  AddOutline(std::move(points), out);
}

void CircleCollider2D::SetRadius(float value) {
  radius = value;
  MarkShapeDirty();
}

void CircleCollider2D::BuildShapes(const ShapeBuildContext& context, std::vector<std::unique_ptr<b2Shape>>& out) const {
  // A circle stays round under uneven scale: radius 0.5 with axis scales 2 and -3 gives 0.5 * 3 =
  // 1.5. A zero or negative radius builds nothing.
  const float scaled = radius * context.radiusScale;
  if (scaled <= 0.0f) return;
  auto circle = std::make_unique<b2CircleShape>();
  circle->m_p = ToB2(context.Map({0.0f, 0.0f}));
  circle->m_radius = scaled;
  out.push_back(std::move(circle));
}

void PolygonCollider2D::SetPoints(std::vector<Vec2> value) {
  points = std::move(value);
  MarkShapeDirty();
}

void PolygonCollider2D::BuildShapes(const ShapeBuildContext& context,
                                    std::vector<std::unique_ptr<b2Shape>>& out) const {
  std::vector<b2Vec2> mapped;
  for (const Vec2& p : points) mapped.push_back(ToB2(context.Map(p)));
  AddOutline(std::move(mapped), out);
}

void EdgeCollider2D::SetPoints(std::vector<Vec2> value) {
  points = std::move(value);
  MarkShapeDirty();
}

void EdgeCollider2D::BuildShapes(const ShapeBuildContext& context, std::vector<std::unique_ptr<b2Shape>>& out) const {
  std::vector<b2Vec2> mapped;
  for (const Vec2& p : points) mapped.push_back(ToB2(context.Map(p)));
  // Welded as an open line: the last point stays even when it meets the first, so a loop keeps its
  // closing segment. The n points left give n - 1 edges, and fewer than two give none.
  mapped = Welded(std::move(mapped), false);
  // Two-sided segments: a ninja may stand on an edge from either side.
  for (std::size_t i = 0; i + 1 < mapped.size(); ++i) {
    auto edge = std::make_unique<b2EdgeShape>();
    edge->SetTwoSided(mapped[i], mapped[i + 1]);
    out.push_back(std::move(edge));
  }
}

void BoxCollider2D::Register(ComponentRegistry& registry) {
  // The strings are the names the registry knows, apart from the C++ members. A write through a
  // registered member pointer bypasses SetSize, so ShapeKey is what reveals it.
  registry.Register<BoxCollider2D>("BoxCollider2D", [](FieldList<BoxCollider2D>& fields) {
    RegisterCommonFields(fields);
    fields.Add("size", &BoxCollider2D::size);
  });
}

void CircleCollider2D::Register(ComponentRegistry& registry) {
  registry.Register<CircleCollider2D>("CircleCollider2D", [](FieldList<CircleCollider2D>& fields) {
    RegisterCommonFields(fields);
    fields.Add("radius", &CircleCollider2D::radius);
  });
}

void PolygonCollider2D::Register(ComponentRegistry& registry) {
  registry.Register<PolygonCollider2D>("PolygonCollider2D", [](FieldList<PolygonCollider2D>& fields) {
    RegisterCommonFields(fields);
    fields.Add("points", &PolygonCollider2D::points);
  });
}

void EdgeCollider2D::Register(ComponentRegistry& registry) {
  registry.Register<EdgeCollider2D>("EdgeCollider2D", [](FieldList<EdgeCollider2D>& fields) {
    RegisterCommonFields(fields);
    fields.Add("points", &EdgeCollider2D::points);
  });
}

}  // namespace engine
