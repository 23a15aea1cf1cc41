#pragma once

#include "engine/core/Camera.h"
#include "engine/core/Transform.h"

namespace engine {

// The affine map from the camera's own frame to screen pixels (origin bottom-left) on a screen
// `width` x `height` pixels.
inline Affine2D ViewToScreen(const Camera& camera, int width, int height) {
  const float viewHeight = 2.0f * camera.orthographicSize;
  const float viewWidth = viewHeight * camera.Aspect();
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  return {w / viewWidth, 0.0f, 0.0f, h / viewHeight, 0.5f * w, 0.5f * h};
}

// World points to screen pixels as the game sees them; the same as Camera::WorldToScreenPoint,
// computed once.
inline Affine2D WorldToScreen(const Camera& camera, int width, int height) {
  return ViewToScreen(camera, width, height) * camera.transform().LocalToWorld().Inverse();
}

// World points to screen pixels as the frame is drawn: from the camera's drawn placement
// (Transform::DrawnLocalToWorld), to be used with the drawn placements of what it shows.
inline Affine2D DrawnWorldToScreen(const Camera& camera, int width, int height) {
  return ViewToScreen(camera, width, height) * camera.transform().DrawnLocalToWorld().Inverse();
}

}  // namespace engine
