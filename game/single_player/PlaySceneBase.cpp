#include "game/single_player/PlaySceneBase.h"

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Color.h"
#include "engine/render/FollowCamera.h"
#include "engine/ui/Image.h"
#include "engine/ui/ModalLayer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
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

engine::GameObject* BuildPlayWindow(engine::GameObject& canvas, std::string name, float panelHeight) {
  constexpr engine::Color DIM = engine::Color::FromBytes(0, 0, 0, 150);
  constexpr engine::Color PANEL = engine::Color::FromBytes(24, 30, 48, 240);
  constexpr float PANEL_WIDTH = 1200.0f;  // canvas units
  engine::Image* dim = engine::ui::CreateImage(canvas, std::move(name), {}, DIM);
  dim->GetComponent<engine::RectTransform>()->Stretch();
  dim->gameObject().AddComponent<engine::ModalLayer>();
  engine::ui::CreateImage(dim->gameObject(), "Panel", {{0.5f, 0.5f}, {}, {PANEL_WIDTH, panelHeight}}, PANEL);
  dim->gameObject().SetActive(false);
  return &dim->gameObject();
}

}  // namespace game
