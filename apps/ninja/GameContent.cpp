/*
 * Connects the game's own code to the engine and to the process-wide services. One function hands
 * over lambdas that create the managers and open or close the room connection; the other runs the
 * install step of each part of the game on one engine. The services are set once for the process,
 * while the install steps are repeated for each engine that is to run the game.
 */
#include "apps/ninja/GameContent.h"

#include <memory>
#include <string>

#include "apps/ninja/CheckScene.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "game/ads/MobileAdManager.h"
#include "game/backend/BackendManager.h"
#include "game/character/ControlsContent.h"
#include "game/character/NinjaContent.h"
#include "game/character/RopeContent.h"
#include "game/character/WeaponContent.h"
#include "game/chat/ChatContent.h"
#include "game/core/CoreContent.h"
#include "game/core/DisplayComponents.h"
#include "game/core/Managers.h"
#include "game/level_objects/LevelObjectsContent.h"
#include "game/lobby/LobbyContent.h"
#include "game/matches/MatchesContent.h"
#include "game/matches/online/MatchScenes.h"
#include "game/screens/main/MainScreenContent.h"
#include "game/single_player/SinglePlayerContent.h"
#include "game/single_player/TrainingContent.h"
#include "game/single_player/TutorialContent.h"
#include "game/waiting_room/WaitingRoomContent.h"
#include "platform/multiplayer/MultiplayerService.h"
#include "platform/multiplayer/Register.h"

namespace apps {

void ConnectServices() {
  // Each call of a lambda builds a new manager and passes its ownership to the caller through the
  // unique_ptr.
  game::Managers::SetServiceFactories({.backend = [] { return std::make_unique<game::BackendManager>(); },
                                       .ad = [] { return std::make_unique<game::MobileAdManager>(); }});
  game::BackendManager::SetRoomConnector({
      .connect =
          [](const std::string& ticket, const std::string& nickname, const std::string& gameVersion) {
            auto& service = platform::multiplayer::MultiplayerService::Current();
            // Name, ticket, version and scene syncing are set before ConnectUsingSettings, so they
            // are in place when the connection starts.
            service.SetNickName(nickname);
            service.SetRoomTicket(ticket);
            service.SetGameVersion(gameVersion);
            service.SetAutomaticallySyncScene(true);
            // A false result ends in the log only: the callback returns nothing, so its caller
            // cannot learn of the failure from it.
            if (!service.ConnectUsingSettings()) {
              engine::Log::Error("Room server: cannot connect to " + service.ServerAddress() + ":" +
                                 std::to_string(service.ServerPort()));
            }
          },
      .disconnect = [] { platform::multiplayer::MultiplayerService::Current().Disconnect(); },
  });
}

void InstallGame(engine::Engine& engine) {
  game::InstallCore(engine);
  // This registry is not held by the engine passed in, so installing a second engine registers the
  // same components in it again.
  engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
  game::RegisterDisplayComponents(registry);
  platform::multiplayer::Register(registry);
  game::InstallControls(engine);
  game::InstallNinja(engine);
  game::InstallWeapons(engine);
  game::InstallRopes(engine);
  game::InstallLevelObjects(engine);
  game::InstallMatches(engine);
  game::InstallOnlineMatches(engine);
  game::InstallSinglePlayer(engine);
  game::InstallTraining(engine);
  game::InstallTutorial(engine);
  game::InstallScreens(engine);
  game::InstallLobby(engine);
  game::InstallChat(engine);
  game::InstallWaitingRoom(engine);
  RegisterCheckScene(engine);
}

}  // namespace apps
