/*
 * Converts points between world, viewport and screen space for an orthographic view, and tracks
 * which camera is the main one. Screen conversions go through the viewport ones, so the view size
 * and aspect are applied in one place. OnEnable and OnDisable maintain the shared list that Main()
 * reads.
 */
#include "engine/core/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {
// Enabled cameras, latest last; Main() is the last one.
std::vector<Camera*>& EnabledCameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}
}  // namespace

float Camera::Aspect() const {
  // Zero or a negative override falls back to the screen, for example 540 / 1110, about 0.49.
  if (aspectOverride > 0.0f) return aspectOverride;
  return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  const Vec2 local = transform().InverseTransformPoint(world.XY());
  const float height = 2.0f * orthographicSize;
  const float width = height * Aspect();
  // With orthographicSize 5 and aspect 0.5 the view is 5 wide and 10 high, so local (2.5, 5) maps
  // to (1, 1), the top right corner.
  return {local.x / width + 0.5f, local.y / height + 0.5f, world.z - transform().Position().z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
  const float height = 2.0f * orthographicSize;
  const float width = height * Aspect();
  const Vec2 world = transform().TransformPoint({(viewport.x - 0.5f) * width, (viewport.y - 0.5f) * height});
  return {world.x, world.y, transform().Position().z + viewport.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  return ViewportToWorldPoint(
      {screen.x / static_cast<float>(Screen::Width()), screen.y / static_cast<float>(Screen::Height()), screen.z});
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Vec3 viewport = WorldToViewportPoint(world);
  return {viewport.x * static_cast<float>(Screen::Width()), viewport.y * static_cast<float>(Screen::Height()),
          viewport.z};
}

Camera* Camera::Main() {
  auto& cameras = EnabledCameras();
  return cameras.empty() ? nullptr : cameras.back();
}

void Camera::OnEnable() {
  // Erasing first moves a camera that is enabled again to the end and keeps it from being listed
  // twice.
  std::erase(EnabledCameras(), this);
  EnabledCameras().push_back(this);
}

void Camera::OnDisable() { std::erase(EnabledCameras(), this); }

void Camera::Register(ComponentRegistry& registry) {
  registry.Register<Camera>("Camera", [](FieldList<Camera>& fields) {
    fields.Add("orthographicSize", &Camera::orthographicSize).Add("aspectOverride", &Camera::aspectOverride);
  });
}

}  // namespace engine
