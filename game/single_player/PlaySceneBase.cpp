/*
 * Builds the objects a single-player scene stands on, in order: the bootstrap template, a main
 * camera placed at CAMERA_Z with its follow component, then the controls, and hands back raw
 * pointers to the last two.
 */
#include "game/single_player/PlaySceneBase.h"

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/FollowCamera.h"
#include "game/character/ControlsContent.h"
#include "game/core/CameraHelper.h"
#include "game/core/CoreContent.h"

namespace game {

PlaySceneBase BuildPlaySceneBase(engine::Engine& engine) {
  engine.Instantiate(BOOTSTRAP_TEMPLATE);

  PlaySceneBase scene;
  scene.camera = engine.CreateObject("Main Camera");
  scene.camera->transform().SetPosition({0.0f, 0.0f, CameraHelper::CAMERA_Z});
  scene.camera->AddComponent<engine::Camera>();
  scene.camera->AddComponent<engine::FollowCamera>();

  scene.controls = engine.Instantiate(CONTROLS_TEMPLATE);
  return scene;
}

}  // namespace game
