#include "game/core/CameraHelper.h"

#include "engine/core/Camera.h"

namespace game {

bool CameraHelper::IsInCameraViewPort(engine::Vec3 position) {
  const engine::Camera* camera = engine::Camera::Main();
  if (camera == nullptr) return false;
  const engine::Vec3 viewport = camera->WorldToViewportPoint(position);
  return viewport.x >= 0.0f && viewport.x <= 1.0f && viewport.y >= 0.0f && viewport.y <= 1.0f && viewport.z > 0.0f;
}

}  // namespace game
