/*
 * Makes the online match managers available to data and builds the scenes they run in.
 * InstallOnlineMatches registers the components, then ties each scene name to a builder that hands
 * the manager's own canvas template to BuildMatchScene. That function lays down the play scene
 * base first, puts the canvas on top and connects the manager on the canvas root to the camera and
 * controls.
 */
#include "game/matches/online/MatchScenes.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/FollowCamera.h"
#include "game/character/GameController.h"
#include "game/core/SceneNames.h"
#include "game/matches/online/MultiGameManager.h"
#include "game/matches/online/RacingNormalManager.h"
#include "game/matches/online/RacingRankManager.h"
#include "game/matches/online/SurvivalNormalManager.h"
#include "game/matches/online/TrapManager.h"
#include "game/rooms/SessionFlags.h"
#include "game/single_player/PlaySceneBase.h"
#include "game/waiting_room/WatchModes.h"

namespace game {

void RegisterOnlineMatchComponents(engine::ComponentRegistry& registry) {
  TrapManager::Register(registry);
  RacingNormalManager::Register(registry);
  RacingRankManager::Register(registry);
  SurvivalNormalManager::Register(registry);
}

void InstallOnlineMatches(engine::Engine& engine) {
  RegisterOnlineMatchComponents(engine::ComponentRegistry::Global());
  SessionFlags::Of(engine);
  engine.Scenes().Register(std::string(SceneNames::RACING_NORMAL),
                           [](engine::Engine& e) { BuildMatchScene(e, RacingNormalManager::TEMPLATE); });
  engine.Scenes().Register(std::string(SceneNames::RACING_RANK),
                           [](engine::Engine& e) { BuildMatchScene(e, RacingRankManager::TEMPLATE); });
  engine.Scenes().Register(std::string(SceneNames::SURVIVAL_NORMAL),
                           [](engine::Engine& e) { BuildMatchScene(e, SurvivalNormalManager::TEMPLATE); });
}

MultiGameManager* BuildMatchScene(engine::Engine& engine, std::string_view canvas) {
  const PlaySceneBase base = BuildPlaySceneBase(engine);
  engine::GameObject* screen = engine.Instantiate(canvas);
  // The lookup goes by the base class, so one builder serves the racing and survival managers
  // alike.
  auto* manager = screen != nullptr ? screen->GetComponent<MultiGameManager>() : nullptr;
  if (manager == nullptr) return nullptr;  // the engine has logged why
  // MultiGameManager::Start passes the camera and controls on to its TrapManager again, because
  // these assignments can come after its Awake.
  manager->CamGO = base.camera;
  manager->Controller =
      base.controls != nullptr ? base.controls->GetComponentInChildren<GameController>(true) : nullptr;
  // The spectator helper is optional; a canvas root without one still gives a working manager.
  if (auto* helper = screen->GetComponent<SpectatorHelper>()) {
    helper->Camera = base.camera->GetComponent<engine::FollowCamera>();
  }
  return manager;
}

}  // namespace game
