/*
 * Checks where things stand in a map that is already built, and appends what it finds to the
 * caller's problem list. StartsOf picks the start transforms for the kind, and both checks use it,
 * so a new kind of start added there is tested for ground and for confinement. The ground check
 * asks the physics world, so the bodies must be up to date before it runs. The confinement check
 * does its own geometry on the polygon's points in world space.
 */
#include "tools/map_check/PlacementRules.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/GameLayers.h"
#include "game/matches/SuddenAttack.h"
#include "game/single_player/Map26Manager.h"

namespace tools {
namespace {

constexpr float EDGE_TOLERANCE = 0.02f;  // world units: within the physics skin of a shape on the outline

std::string At(engine::Vec2 point) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.2f, %.2f)", static_cast<double>(point.x), static_cast<double>(point.y));
  return text;
}

engine::Vec2 XY(const engine::Transform& object) {
  const engine::Vec3 at = object.Position();
  return {at.x, at.y};
}

// Projects p onto the line through a and b, then clamps to the segment. For p (3, 1), a (0, 0) and
// b (2, 0), t is 6 / 4 = 1.5, clamped to 1, so the distance is measured to b: about 1.41.
float DistanceToSegment(engine::Vec2 p, engine::Vec2 a, engine::Vec2 b) {
  const engine::Vec2 ab = b - a;
  // This is the squared length, which is what the projection divides by. It is zero when two
  // outline points coincide; t is then 0 and the distance is to a.
  const float length = ab.x * ab.x + ab.y * ab.y;
  float t = length > 0.0f ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / length : 0.0f;
  t = std::fmax(0.0f, std::fmin(1.0f, t));
  const engine::Vec2 d = p - (a + ab * t);
  return std::sqrt(d.x * d.x + d.y * d.y);
}

// Inside by the even-odd rule, or on the outline.
bool Contains(const std::vector<engine::Vec2>& outline, engine::Vec2 p) {
  bool inside = false;
  // j trails i by one and starts at the last point, which closes the outline.
  for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
    const engine::Vec2 a = outline[i];
    const engine::Vec2 b = outline[j];
    if (DistanceToSegment(p, a, b) <= EDGE_TOLERANCE) return true;
    // Counts edges crossed by a ray going right from p. In a square from (0, 0) to (4, 4), p (1,
    // 2) crosses the side at x = 4 but not the one at x = 0: one flip, inside. The first test also
    // rules out horizontal edges, so b.y - a.y is never zero in the division.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

// The layers a ninja stands on.
std::uint32_t GroundMask() {
  using game::GameLayers;
  return engine::Layers::GetMask({GameLayers::DEFAULT, GameLayers::WALL, GameLayers::MOVING_WALL, GameLayers::TRAP});
}

}  // namespace

std::vector<const engine::Transform*> StartsOf(const engine::GameObject& map, MapKind kind) {
  std::vector<const engine::Transform*> starts;
  auto childrenOf = [&](std::string_view path) {
    if (const engine::Transform* group = map.transform().Find(path)) {
      for (const engine::Transform* child : group->Children()) starts.push_back(child);
    }
  };
  switch (kind) {
    case MapKind::Room:
      if (const engine::Transform* point = map.transform().Find("SpawnPoint")) starts.push_back(point);
      break;
    case MapKind::Story:
      if (const engine::Transform* ninja = map.transform().Find("Stage/Ninja")) starts.push_back(ninja);
      if (const auto* levels = map.GetComponentInChildren<game::Map26Manager>(true)) {
        for (const auto& point : levels->SpawnPoints) {
          // Unset entries in the list are skipped.
          if (point) starts.push_back(&point->transform());
        }
      }
      break;
    case MapKind::Tutorial:
    case MapKind::Racing:
    case MapKind::Survival:
      childrenOf("SpawnPoints");
      break;
  }
  return starts;
}

void CheckStartsOnGround(const engine::GameObject& map, MapKind kind, std::vector<Problem>& problems) {
  engine::PhysicsWorld& world = engine::PhysicsWorld::Of(map.GetEngine());
  // The flag belongs to the world, not to this check, so it is put back after the loop. An early
  // return added in between would have to restore it too.
  const bool hitTriggers = world.queriesHitTriggers;
  world.queriesHitTriggers = false;  // a sliding zone or a goal is no ground
  for (const engine::Transform* start : StartsOf(map, kind)) {
    const engine::Vec2 at = XY(*start);
    // A start inside a solid gets this one problem and is not tested for ground below.
    if (const engine::Collider2D* solid = world.OverlapPoint(at, GroundMask())) {
      problems.push_back(
          {PathOf(*start, map), "is inside the solid '" + PathOf(solid->transform(), map) + "' at " + At(at)});
    } else if (!world.Raycast(at, {0.0f, -1.0f}, MAX_GROUND_DISTANCE, GroundMask())) {
      char limit[32];
      std::snprintf(limit, sizeof limit, "%.1f", static_cast<double>(MAX_GROUND_DISTANCE));
      problems.push_back(
          {PathOf(*start, map), "is in the air: no ground within " + std::string(limit) + " units below " + At(at)});
    }
  }
  world.queriesHitTriggers = hitTriggers;
}

void CheckConfinement(const engine::GameObject& map, MapKind kind, std::vector<Problem>& problems) {
  const auto* shape = map.GetComponentInChildren<engine::PolygonCollider2D>();
  // Fewer than three points enclose no area, and without an outline nothing below can be tested.
  if (shape == nullptr || shape->points.size() < 3) {
    problems.push_back({"", "has no polygon collider to confine the camera"});
    return;
  }
  std::vector<engine::Vec2> outline;
  // The offset is in the collider's local space, so it is added before the transform is applied.
  for (engine::Vec2 point : shape->points) outline.push_back(shape->transform().TransformPoint(point + shape->offset));
  const std::string confiner = PathOf(shape->transform(), map);
  // Returns true once it has reported a problem, which lets callers stop at the first one for an
  // object.
  auto outside = [&](const engine::Transform& object, engine::Vec2 point, std::string_view what) {
    if (Contains(outline, point)) return false;
    problems.push_back({PathOf(object, map), std::string(what) + " " + At(point) +
                                                 " lies outside the confining polygon '" + confiner + "'"});
    return true;
  };

  for (const auto* collider : map.GetComponentsInChildren<engine::Collider2D>()) {
    // The polygon's own box would fail: a triangle, for one, does not reach all four corners of
    // its bounds.
    if (collider == shape) continue;
    const engine::Bounds2D box = collider->Bounds();
    for (engine::Vec2 corner :
         {box.min, box.max, engine::Vec2{box.min.x, box.max.y}, engine::Vec2{box.max.x, box.min.y}}) {
      if (outside(collider->transform(), corner, "its collider's corner")) break;
    }
  }
  for (const engine::Transform* start : StartsOf(map, kind)) outside(*start, XY(*start), "the start");
  for (const auto* attack : map.GetComponentsInChildren<game::SuddenAttack>(true)) {
    // The end is tested only if the start is inside, so an attack gives at most one problem.
    if (!outside(attack->transform(), attack->StartPostion, "its StartPostion")) {
      outside(attack->transform(), attack->EndPosition, "its EndPosition");
    }
  }
}

}  // namespace tools
