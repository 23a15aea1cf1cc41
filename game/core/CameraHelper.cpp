/*
 * Answers whether a point is on screen, pans a camera from touch or mouse input, and fits a follow
 * camera to a map. The first two work through the engine's main camera and do nothing, or answer
 * false, without one. Map setup turns the collider's outline into world points, hands them to the
 * camera as its confiner, then sizes the view from the confiner's height.
 */
#include "game/core/CameraHelper.h"

#include "engine/base/Log.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/FollowCamera.h"
#include "game/core/Constants.h"
#include "game/core/UIHelper.h"

namespace game {

bool CameraHelper::IsInCameraViewPort(engine::Vec3 position) {
  const engine::Camera* camera = engine::Camera::Main();
  if (camera == nullptr) return false;
  const engine::Vec3 viewport = camera->WorldToViewportPoint(position);
  // The depth test is needed because a point behind the camera can still project to x and y within
  // 0 to 1.
  return viewport.x >= 0.0f && viewport.x <= 1.0f && viewport.y >= 0.0f && viewport.y <= 1.0f && viewport.z > 0.0f;
}

void CameraHelper::MoveCamera(engine::Transform& camera) {
  if (UIHelper::IsPointerOverUIObject()) return;
  // The count is tested first, so touch 0 is read only when there is one.
  if (engine::Input::TouchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Moved) {
    const engine::Vec2 moved = engine::Input::GetTouch(0).deltaPosition;
    camera.Translate({-PAN_PER_PIXEL * moved.x, -PAN_PER_PIXEL * moved.y, 0.0f});
    return;
  }
  if (engine::Input::GetMouseButtonDown()) {
    const engine::Camera* main = engine::Camera::Main();
    if (main == nullptr) return;
    const engine::Vec2 mouse = engine::Input::MousePosition();
    const engine::Vec3 world = main->ScreenToWorldPoint({mouse.x, mouse.y, 0.0f});
    camera.SetPosition({world.x, world.y, CAMERA_Z});
  }
}

float CameraHelper::MapOrthographicSize(float confinerHeight, bool isBig, float cameraAspect) {
  // Dividing by the aspect keeps the visible width of a normal map constant: a narrower screen
  // gets a larger size.
  const float base =
      isBig ? BIG_MAP_ORTHO_SIZE : Constants::ORTHO_SIZE * Constants::ORIGINAL_ASPECT_RATIO / cameraAspect;
  // For a big map at aspect 0.5, base ÷ aspect is 12: a height of 13 gives 6, a height of 10 gives
  // 5.
  return base / cameraAspect < confinerHeight ? base : confinerHeight * 0.5f;
}

bool CameraHelper::SetUpMapCamera(engine::FollowCamera& camera, engine::GameObject& mapRoot, bool isBig) {
  const auto* shape = mapRoot.GetComponentInChildren<engine::PolygonCollider2D>();
  if (shape == nullptr || shape->points.empty()) {
    engine::Log::Error("Camera: map '" + mapRoot.Name() + "' has no polygon collider to confine the camera");
    return false;
  }
  std::vector<engine::Vec2> outline;
  // The offset is in the collider's local space, so it is added before the transform.
  for (engine::Vec2 point : shape->points) outline.push_back(shape->transform().TransformPoint(point + shape->offset));
  camera.SetConfiner(outline);
  const auto* view = camera.GetComponent<engine::Camera>();
  const float aspect = view != nullptr ? view->Aspect() : Constants::ORIGINAL_ASPECT_RATIO;
  // This reads the confiner back, so SetConfiner has to come first.
  camera.orthographicSize = MapOrthographicSize(camera.Confiner()->Size().y, isBig, aspect);
  return true;
}

}  // namespace game
