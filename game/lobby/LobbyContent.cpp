#include "game/lobby/LobbyContent.h"

#include <string>

#include "engine/core/Camera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/core/CameraHelper.h"
#include "game/core/CoreContent.h"
#include "game/core/LoadingCircle.h"
#include "game/core/SceneNames.h"
#include "game/lobby/LobbyScene.h"
#include "game/lobby/RoomBackground.h"
#include "game/lobby/RoomListItem.h"
#include "game/lobby/RoomWindow.h"
#include "game/screens/common/WindowTemplate.h"

namespace game {

void RegisterLobbyComponents(engine::ComponentRegistry& registry) {
  LobbyScene::Register(registry);
  RoomListItem::Register(registry);
  RoomWindow::Register(registry);
  RoomBackground::Register(registry);
}

void InstallLobby(engine::Engine& engine) {
  RegisterLobbyComponents(engine::ComponentRegistry::Global());
  engine.Scenes().Register(std::string(SceneNames::LOBBY), [](engine::Engine& e) { BuildLobbyScene(e); });
}

LobbyScene* BuildLobbyScene(engine::Engine& engine) {
  engine.Instantiate(BOOTSTRAP_TEMPLATE);
  engine::GameObject* camera = engine.CreateObject("Main Camera");
  camera->transform().SetPosition({0.0f, 0.0f, CameraHelper::CAMERA_Z});
  camera->AddComponent<engine::Camera>();
  engine::GameObject* ui = engine.Instantiate(LobbyScene::CANVAS_TEMPLATE);
  // The scene wakes once the screen is built, and finds and wires its parts then.
  engine::GameObject* sceneObject = engine.CreateObject("LobbyScene");
  sceneObject->SetActive(false);
  auto* scene = sceneObject->AddComponent<LobbyScene>();
  if (ui == nullptr) return scene;  // the engine has logged why; the scene stays asleep
  ui->SetName("LobbyCanvas");
  scene->Canvas = ui;
  // The windows, in the order they lie over each other (the last on top).
  scene->RoomWindow = screens::InstantiateWindow<RoomWindow>(*ui, RoomWindow::TEMPLATE);
  scene->JoinWindow = screens::InstantiateWindow(*ui, LobbyScene::JOIN_TEMPLATE);
  scene->ExitWindow = screens::InstantiateWindow(*ui, LobbyScene::EXIT_TEMPLATE);
  scene->LoadingCircle = LoadingCircle::Build(*ui);
  sceneObject->SetActive(true);
  return scene;
}

}  // namespace game
