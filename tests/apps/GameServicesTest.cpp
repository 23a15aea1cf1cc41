/*
 * Checks that ConnectServices wires the program's real services into the game. One fixture starts
 * the game from its bootstrap template and looks at the concrete manager types. The other signs a
 * player up with a test backend and follows the room connection from ticket to disconnect over an
 * in-memory network. The wiring is held in static state, so each fixture clears service factories
 * in its teardown.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include "apps/ninja/GameContent.h"
#include "common/room_tickets/RoomTicket.h"
#include "engine/core/Engine.h"
#include "game/ads/MobileAdManager.h"
#include "game/backend/BackendManager.h"
#include "game/core/CoreContent.h"
#include "game/core/Managers.h"
#include "platform/multiplayer/MultiplayerService.h"
#include "services/room/LoopbackNetwork.h"
#include "tests/game/backend/BackendManagerFixture.h"

namespace apps {
namespace {

using platform::multiplayer::ClientState;
using platform::multiplayer::MultiplayerService;

// The program's services, wired as main wires them; the backend address refuses connections.
class GameServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("NINJA_BACKEND_URL", "http://127.0.0.1:9", 1);
    ConnectServices();
  }
  // Empty factories and an empty connector replace what SetUp installed; otherwise later tests in
  // the same process would inherit them.
  void TearDown() override {
    game::Managers::SetServiceFactories({});
    game::BackendManager::SetRoomConnector({});
    ::unsetenv("NINJA_BACKEND_URL");
  }
  engine::Engine engine;
};

TEST_F(GameServicesTest, TheBootstrapMakesTheBackendAndAdvertisingManagers) {
  InstallGame(engine);
  engine.Instantiate(game::BOOTSTRAP_TEMPLATE);
  ASSERT_NE(game::Managers::Instance(), nullptr);
  // The managers are held through base pointers, so the cast is what proves the concrete type; it
  // yields null for any other implementation.
  EXPECT_NE(dynamic_cast<game::BackendManager*>(game::Managers::Instance()->Backend.get()), nullptr);
  EXPECT_NE(dynamic_cast<game::MobileAdManager*>(game::Managers::Instance()->Ad.get()), nullptr);
}

// The program's room connector, with a real backend that signs room tickets: a signed-in
// player's connect hands the multiplayer client the ticket, the name it carries and the game
// version; signing out disconnects.
class RoomConnectionTest : public game::testing::BackendManagerTest {
 protected:
  void SetUp() override {
    BackendManagerTest::SetUp();
    ConnectServices();
    // Transport and clock come from the same loopback network, so connection traffic and timeouts
    // follow its simulated time rather than real sockets and the system clock. Both lambdas reach
    // the network through the fixture.
    Service().SetTransportFactory([this] { return network.CreateClient(); });
    Service().SetClock([this] { return network.Now(); });
  }
  void TearDown() override {
    game::Managers::SetServiceFactories({});
    BackendManagerTest::TearDown();
  }
  MultiplayerService& Service() { return MultiplayerService::Of(harness->GetEngine()); }

  roomserver::LoopbackNetwork network;
};

TEST_F(RoomConnectionTest, TheBackendManagersRoomConnectionConnectsAndDisconnectsTheMultiplayerClient) {
  SignUp("kunai");
  manager->ConnectToRoomServer();
  // Connecting takes some steps after the request, so the test waits for the client to leave
  // Disconnected before checking its state.
  ASSERT_TRUE(StepUntil([&] { return Service().NetworkClientState() != ClientState::Disconnected; }));
  EXPECT_EQ(Service().NetworkClientState(), ClientState::Connecting);
  // Verified with the backend's signing key and its simulated time, multiplied by 1000 because
  // tickets are checked in milliseconds.
  const room_tickets::TicketCheck check =
      room_tickets::VerifyTicket(Service().RoomTicket(), roomTicketKey, server->now * 1000);
  // Stops here on a bad ticket, since the name read next means something only in a verified one.
  ASSERT_EQ(check.problem, room_tickets::TicketProblem::None);
  EXPECT_EQ(check.ticket.displayName, "kunai");
  EXPECT_EQ(Service().NickName(), "kunai");
  EXPECT_EQ(Service().GameVersion(), clientVersion);
  EXPECT_TRUE(Service().AutomaticallySyncScene());

  manager->Logout();
  EXPECT_EQ(Service().NetworkClientState(), ClientState::Disconnecting);
  // Logging out only begins the disconnect. Network and engine must both advance for it to finish,
  // and the limit of 60 rounds turns a stuck disconnect into a failure instead of a hang.
  for (int frame = 0; frame < 60 && Service().NetworkClientState() != ClientState::Disconnected; ++frame) {
    network.Advance(20, 20);
    harness->Step(1);
  }
  EXPECT_EQ(Service().NetworkClientState(), ClientState::Disconnected);
}

}  // namespace
}  // namespace apps
