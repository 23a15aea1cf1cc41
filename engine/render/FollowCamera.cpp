/*
 * Keeps a camera over a target and inside an optional box. Wanted computes the goal from target,
 * offset and confiner; SnapToTarget applies it at once, while LateUpdate eases towards it when
 * damping is set. Both first copy the view size to the Camera on the same object, and do nothing
 * without one.
 */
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

// Confinement comes last, so the offset cannot push the view out; without a target, the current
// position is confined.
Vec2 FollowCamera::Wanted(float aspect) const {
  Vec2 wanted = transform().Position().XY();
  if (const GameObject* followed = target.Get()) wanted = followed->transform().Position().XY() + offset;
  if (confiner_) wanted = Confine(wanted, {orthographicSize * aspect, orthographicSize}, *confiner_);
  return wanted;
}

void FollowCamera::SnapToTarget() {
  Camera* camera = GetComponent<Camera>();
  if (camera == nullptr) return;
  camera->orthographicSize = orthographicSize;
  const Vec2 wanted = Wanted(camera->Aspect());
  transform().SetPosition({wanted.x, wanted.y, transform().Position().z});
}

void FollowCamera::LateUpdate() {
  Camera* camera = GetComponent<Camera>();
  if (camera == nullptr) return;
  camera->orthographicSize = orthographicSize;
  const Vec3 now = transform().Position();
  Vec2 wanted = Wanted(camera->Aspect());
  if (damping > 0.0f) {
    // Exponential approach: about 95 % of the gap closes in `damping` seconds.
    const float keep = std::exp(-3.0f * Time::DeltaTime() / damping);
    // `keep` is the share of the gap left: damping 1 and a step of 0.1 leave about 0.74, so a gap
    // of 10 shrinks to 7.4. Two half steps multiply to the same factor, whatever the frame rate.
    wanted = wanted + (now.XY() - wanted) * keep;
  }
  transform().SetPosition({wanted.x, wanted.y, now.z});
}

void FollowCamera::Register(ComponentRegistry& registry) {
  registry.Register<FollowCamera>("FollowCamera", [](FieldList<FollowCamera>& fields) {
    fields.Add("orthographicSize", &FollowCamera::orthographicSize)
        .Add("offset", &FollowCamera::offset)
        .Add("damping", &FollowCamera::damping);
  });
}

}  // namespace engine
