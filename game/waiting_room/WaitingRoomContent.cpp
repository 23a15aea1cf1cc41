/*
 * Registers the waiting room's components and scene, and assembles that scene object by object.
 * The scene callback runs the builder, which makes the bootstrap, camera and backdrop first, then
 * the controls, chat and room screen, and finally hands the finished pieces to the manager found
 * on the screen. The wiring is done here because the manager wakes only after the build and can
 * then rely on its references.
 */
#include "game/waiting_room/WaitingRoomContent.h"

#include <string>

#include "engine/core/Camera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/character/ControlsContent.h"
#include "game/character/GameController.h"
#include "game/chat/ChattingScroll.h"
#include "game/core/CameraHelper.h"
#include "game/core/CoreContent.h"
#include "game/core/SceneNames.h"
#include "game/lobby/RoomBackground.h"
#include "game/lobby/RoomWindow.h"
#include "game/rooms/SessionFlags.h"
#include "game/screens/common/WindowTemplate.h"
#include "game/screens/inventory/InventoryWindow.h"
#include "game/waiting_room/RoomGameManager.h"
#include "game/waiting_room/WatchModes.h"

namespace game {
namespace {

constexpr int BACKGROUND_SORTING_ORDER = -10;

}  // namespace

void RegisterWaitingRoomComponents(engine::ComponentRegistry& registry) {
  RoomGameManager::Register(registry);
  SpectatorHelper::Register(registry);
}

// Components are registered before the scene, so the templates the builder instantiates can find
// their types by then.
void InstallWaitingRoom(engine::Engine& engine) {
  RegisterWaitingRoomComponents(engine::ComponentRegistry::Global());
  // Made now, not inside a frame, where adding a module would disturb the walk over them.
  SessionFlags::Of(engine);
  // The builder's returned manager is dropped here; it is of use to code that calls the builder
  // directly.
  engine.Scenes().Register(std::string(SceneNames::ROOM), [](engine::Engine& e) { BuildRoomScene(e); });
}

RoomGameManager* BuildRoomScene(engine::Engine& engine) {
  engine.Instantiate(BOOTSTRAP_TEMPLATE);
  engine::GameObject* camera = engine.CreateObject("Main Camera");
  camera->transform().SetPosition({0.0f, 0.0f, CameraHelper::CAMERA_Z});
  camera->AddComponent<engine::Camera>();
  // Kept for the end of the build, where the spectator helper gets it as the camera it steers.
  auto* follow = camera->AddComponent<engine::FollowCamera>();

  engine::GameObject* backdrop = engine.CreateObject("RoomBackground");
  // Over the practice map's own backdrop, under its ground and walls.
  backdrop->AddComponent<engine::SpriteRenderer>()->sortingOrder = BACKGROUND_SORTING_ORDER;
  auto* background = backdrop->AddComponent<RoomBackground>();

  engine::GameObject* controls = engine.Instantiate(CONTROLS_TEMPLATE);
  engine.Instantiate(ChattingScroll::TEMPLATE);
  engine::GameObject* screen = engine.Instantiate(RoomGameManager::TEMPLATE);
  auto* manager = screen != nullptr ? screen->GetComponent<RoomGameManager>() : nullptr;
  // Objects made so far stay in the scene on this path. The check has to precede the wiring below,
  // which dereferences both the manager and its screen.
  if (manager == nullptr) return nullptr;  // the engine has logged why
  manager->CamGO = camera;
  manager->background = background;
  // Missing controls are tolerated: the manager then simply holds a null controller, and the build
  // goes on.
  manager->Controller = controls != nullptr ? controls->GetComponentInChildren<GameController>(true) : nullptr;
  // Both windows are created on the screen object, so they belong to the room's own interface.
  manager->inventoryWindow = screens::InstantiateWindow<InventoryWindow>(*screen, InventoryWindow::TEMPLATE);
  manager->roomWindow = screens::InstantiateWindow<RoomWindow>(*screen, RoomWindow::TEMPLATE);
  // The manager wakes once the scene is built; the helper is its object's.
  if (auto* helper = screen->GetComponent<SpectatorHelper>()) helper->Camera = follow;
  return manager;
}

}  // namespace game
