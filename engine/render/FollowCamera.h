#pragma once

#include <optional>
#include <vector>

#include "engine/base/Vector.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

class ComponentRegistry;

// An axis-aligned box in world units.
struct WorldBounds {
  Vec2 min;
  Vec2 max;
  Vec2 Size() const { return max - min; }
  Vec2 Center() const { return (min + max) * 0.5f; }
  static std::optional<WorldBounds> Around(const std::vector<Vec2>& points);
};

// Drives the camera on its object after every update (LateUpdate): gives it
// `orthographicSize`, and puts it over the target (plus `offset`), kept so that the view
// stays inside the confining bounds; along an axis where the view is larger than the
// bounds, it is centred on them. The camera keeps its own z. It is drawn (Transform's step
// origin) where it would be for the target's drawn placement, so it moves smoothly with a
// target the physics steps move, and jumps with it (a switch of target jumps too).
class FollowCamera : public Component {
 public:
  Ref<GameObject> target;
  float orthographicSize = 5.0f;  // world units, half the view height
  Vec2 offset;                    // world units
  float damping = 0.0f;           // seconds to close most of the gap; 0 follows at once

  // The view is kept inside the bounds of these world points (a polygon's outline).
  void SetConfiner(const std::vector<Vec2>& worldPoints);
  void ClearConfiner() { confiner_.reset(); }
  const std::optional<WorldBounds>& Confiner() const { return confiner_; }

  // Where a view of half size (halfWidth, halfHeight) centred near `wanted` may sit.
  static Vec2 Confine(Vec2 wanted, Vec2 halfExtent, const WorldBounds& bounds);

  // Moves the camera to where it should be now, without damping.
  void SnapToTarget();

  void LateUpdate() override;

  static void Register(ComponentRegistry& registry);

 private:
  // Moves the camera towards where it is wanted, keeping `keep` of the gap (0 closes it).
  void MoveTowards(float keep, float aspect);

  std::optional<WorldBounds> confiner_;
};

}  // namespace engine
