#pragma once

#include "engine/base/Vector.h"

namespace engine {
class FollowCamera;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

struct CameraHelper {
  // World units the camera moves per pixel the first touch moves (against the drag).
  static constexpr float PAN_PER_PIXEL = 0.02f;
  static constexpr float CAMERA_Z = -10.0f;
  // Half the view height of a big map, in world units.
  static constexpr float BIG_MAP_ORTHO_SIZE = 6.0f;

  // True when the world point lies in the main camera's view: viewport x and y within 0 to 1
  // (edges included) and the point in front of the camera. False without a main camera.
  static bool IsInCameraViewPort(engine::Vec3 position);

  // Pans the camera by touch, once per frame: nothing while the pointer is over the user
  // interface; while the first touch moves, the camera moves against it (a drag of 100
  // pixels to the right moves it 2 units left); otherwise, in the frame the mouse button
  // goes down, the camera jumps to the world point under it (z = -10).
  static void MoveCamera(engine::Transform& camera);

  // The follow camera's orthographic size for a map whose confining shape is
  // `confinerHeight` world units high: base = 6 for a big map, otherwise ORTHO_SIZE ×
  // ORIGINAL_ASPECT_RATIO ÷ aspect; the size is base when base ÷ aspect < the height, and
  // half the height otherwise.
  static float MapOrthographicSize(float confinerHeight, bool isBig, float cameraAspect);
  // Confines the follow camera to the bounds of the first polygon collider at or below
  // `mapRoot` and gives it the size above. False (with a log line) when the map has none.
  static bool SetUpMapCamera(engine::FollowCamera& camera, engine::GameObject& mapRoot, bool isBig);
};

}  // namespace game
