#include "engine/render/FollowCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Camera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"

namespace engine {

std::optional<WorldBounds> WorldBounds::Around(const std::vector<Vec2>& points) {
  if (points.empty()) return std::nullopt;
  // Starting from the first point, not zero, keeps the origin out of the box.
  WorldBounds bounds{points.front(), points.front()};
  for (Vec2 p : points) {
    bounds.min = {std::min(bounds.min.x, p.x), std::min(bounds.min.y, p.y)};
    bounds.max = {std::max(bounds.max.x, p.x), std::max(bounds.max.y, p.y)};
  }
  return bounds;
}

// Empty input yields nullopt and so removes the confiner.
void FollowCamera::SetConfiner(const std::vector<Vec2>& worldPoints) { confiner_ = WorldBounds::Around(worldPoints); }

Vec2 FollowCamera::Confine(Vec2 wanted, Vec2 halfExtent, const WorldBounds& bounds) {
  // With bounds -10 to 10 and half 4, a value of 9 becomes 6. With half 12 the view is too large
  // and the result is 0; returning early also keeps clamp's limits in order.
  const auto axis = [](float value, float half, float low, float high) {
    if (high - low <= 2.0f * half) return 0.5f * (low + high);
    return std::clamp(value, low + half, high - half);
  };
  return {axis(wanted.x, halfExtent.x, bounds.min.x, bounds.max.x),
          axis(wanted.y, halfExtent.y, bounds.min.y, bounds.max.y)};
}

void FollowCamera::MoveTowards(float keep, float aspect) {
  const Vec3 now = transform().Position();
  const Transform* followed = target ? &target->transform() : nullptr;
  const auto place = [&](Vec2 aim) {
    Vec2 wanted = confiner_ ? Confine(aim, {orthographicSize * aspect, orthographicSize}, *confiner_) : aim;
    if (keep > 0.0f) wanted = wanted + (now.XY() - wanted) * keep;
    return wanted;
  };
  const Vec2 at = place(followed != nullptr ? followed->Position().XY() + offset : now.XY());
  transform().SetPosition({at.x, at.y, now.z});
  // Drawn, the camera trails the target's step the same way: placed from where the step found
  // the target, so that a target drawn between its steps holds still on the screen. An origin
  // equal to the placement (no target, or one not moved by a step) draws the camera where it is.
  const Vec2 from = followed != nullptr ? place(followed->BlendedPosition(0.0f).XY() + offset) : at;
  transform().SetStepOrigin(transform().LocalPositionFor({from.x, from.y, now.z}), transform().LocalRotation());
}

void FollowCamera::SnapToTarget() {
  Camera* camera = GetComponent<Camera>();
  if (camera == nullptr) return;
  camera->orthographicSize = orthographicSize;
  MoveTowards(0.0f, camera->Aspect());
}

void FollowCamera::LateUpdate() {
  Camera* camera = GetComponent<Camera>();
  if (camera == nullptr) return;
  camera->orthographicSize = orthographicSize;
  // Exponential approach: about 95 % of the gap closes in `damping` seconds.
  const float keep = damping > 0.0f ? std::exp(-3.0f * Time::DeltaTime() / damping) : 0.0f;
  MoveTowards(keep, camera->Aspect());
}

void FollowCamera::Register(ComponentRegistry& registry) {
  registry.Register<FollowCamera>("FollowCamera", [](FieldList<FollowCamera>& fields) {
    fields.Add("orthographicSize", &FollowCamera::orthographicSize)
        .Add("offset", &FollowCamera::offset)
        .Add("damping", &FollowCamera::damping);
  });
}

}  // namespace engine
