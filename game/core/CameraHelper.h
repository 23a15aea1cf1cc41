#pragma once

#include "engine/base/Vector.h"

namespace game {

struct CameraHelper {
  // True when the world point lies in the main camera's view: viewport x and y within 0 to 1
  // (edges included) and the point in front of the camera. False without a main camera.
  static bool IsInCameraViewPort(engine::Vec3 position);
};

}  // namespace game
