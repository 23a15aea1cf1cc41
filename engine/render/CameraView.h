#pragma once

#include "engine/core/Camera.h"
#include "engine/core/Transform.h"

namespace engine {

// The affine map from world points to screen pixels (origin bottom-left) of a camera on a
// screen `width` x `height` pixels; the same as Camera::WorldToScreenPoint, computed once.
inline Affine2D WorldToScreen(const Camera& camera, int width, int height) {
  const float viewHeight = 2.0f * camera.orthographicSize;
  const float viewWidth = viewHeight * camera.Aspect();
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  const Affine2D toScreen{w / viewWidth, 0.0f, 0.0f, h / viewHeight, 0.5f * w, 0.5f * h};
  return toScreen * camera.transform().LocalToWorld().Inverse();
}

}  // namespace engine
