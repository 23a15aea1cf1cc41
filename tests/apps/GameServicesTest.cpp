#include <gtest/gtest.h>
#include <stdlib.h>

#include "apps/ninja/GameContent.h"
#include "engine/core/Engine.h"
#include "game/ads/MobileAdManager.h"
#include "game/backend/BackendManager.h"
#include "game/core/CoreContent.h"
#include "game/core/Managers.h"
#include "platform/multiplayer/MultiplayerService.h"
#include "services/room/LoopbackNetwork.h"

namespace apps {
namespace {

using platform::multiplayer::ClientState;
using platform::multiplayer::MultiplayerService;

// The program's services, wired as main wires them, against no real server: the backend
// address refuses connections and the room server is the in-memory one.
class GameServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("NINJA_BACKEND_URL", "http://127.0.0.1:9", 1);
    ConnectServices();
    MultiplayerService& service = MultiplayerService::Of(engine);
    service.SetTransportFactory([this] { return network.CreateClient(); });
    service.SetClock([this] { return network.Now(); });
  }
  void TearDown() override {
    game::Managers::SetServiceFactories({});
    game::BackendManager::SetRoomConnector({});
    ::unsetenv("NINJA_BACKEND_URL");
  }
  // Runs frames until `done` or a second of network time has passed.
  template <class Done>
  bool RunUntil(Done done) {
    for (int frame = 0; frame < 60 && !done(); ++frame) {
      network.Advance(17, 17);
      engine.RunFrame(1.0f / 60.0f);
    }
    return done();
  }

  roomserver::LoopbackNetwork network;
  engine::Engine engine;
};

TEST_F(GameServicesTest, TheBootstrapMakesTheBackendAndAdvertisingManagers) {
  InstallGame(engine);
  engine.Instantiate(game::BOOTSTRAP_TEMPLATE);
  ASSERT_NE(game::Managers::Instance(), nullptr);
  EXPECT_NE(dynamic_cast<game::BackendManager*>(game::Managers::Instance()->Backend.get()), nullptr);
  EXPECT_NE(dynamic_cast<game::MobileAdManager*>(game::Managers::Instance()->Ad.get()), nullptr);
}

TEST_F(GameServicesTest, TheBackendManagersRoomConnectionConnectsAndDisconnectsTheMultiplayerClient) {
  MultiplayerService& service = MultiplayerService::Of(engine);
  game::BackendManager backend;
  // Signed out, the nickname is empty: the room server refuses it, so the connection is
  // checked up to the attempt.
  backend.ConnectToRoomServer();
  EXPECT_EQ(service.GameVersion(), NINJA_CLIENT_VERSION);
  EXPECT_TRUE(service.AutomaticallySyncScene());
  EXPECT_EQ(service.NetworkClientState(), ClientState::Connecting);

  backend.Logout();
  EXPECT_EQ(service.NetworkClientState(), ClientState::Disconnecting);
  EXPECT_TRUE(RunUntil([&] { return service.NetworkClientState() == ClientState::Disconnected; }));
}

}  // namespace
}  // namespace apps
