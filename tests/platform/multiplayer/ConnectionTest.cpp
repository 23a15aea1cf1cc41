// Connection life: the keep-alive windows in the background, server time-outs, disconnect
// causes, a malformed message that drops only its sender, and one address that opens far more
// connections than it may.

#include <gtest/gtest.h>

#include "tests/platform/multiplayer/MultiplayerFixture.h"
#include "tests/services/room/EnetCrowd.h"

namespace platform::multiplayer::testing {
namespace {

using protocol::Value;

class KeepAliveTest : public MultiplayerFixture {};

// The windows of the lobby, the waiting room and a match: connected through the window,
// dropped right after it, and the room hears that the member left.
TEST_F(KeepAliveTest, TheConnectionSurvivesTheBackgroundForItsWindowOnly) {
  for (float window : {30.0f, 10.0f, 3.0f}) {
    SCOPED_TRACE(window);
    MakeWorld(Transport::InMemory);
    auto& host = InRoom("host", "room", true);
    auto& away = InRoom("away", "room", false);
    away.S().SetKeepAliveInBackground(window);
    away.E().SetApplicationPaused(true);
    const std::int64_t pausedAt = World().NowMs();
    World().StepUntil([&] { return World().NowMs() - pausedAt >= static_cast<std::int64_t>(window * 1000) - 300; },
                      100000);
    EXPECT_TRUE(away.S().InRoom());
    EXPECT_FALSE(host.recorder.Has("PlayerLeft away"));
    ASSERT_TRUE(World().StepUntil([&] { return away.recorder.Has("Disconnected BackgroundTimeout"); },
                                  test_support::ClientRoom::Frames(1.0f)));
    ASSERT_TRUE(World().StepUntil([&] { return host.recorder.Has("PlayerLeft away"); }));
  }
}

TEST_F(KeepAliveTest, ComingBackWithinTheWindowKeepsTheConnection) {
  MakeWorld(Transport::InMemory);
  auto& host = InRoom("host", "room", true);
  auto& away = InRoom("away", "room", false);
  away.S().SetKeepAliveInBackground(3.0f);
  away.E().SetApplicationPaused(true);
  World().StepSeconds(2.5f);
  away.E().SetApplicationPaused(false);
  World().StepSeconds(5.0f);
  EXPECT_TRUE(away.S().InRoom());
  EXPECT_FALSE(host.recorder.Has("PlayerLeft away"));
}

// A client whose main thread stalls stops pinging; the server drops it after its idle time and
// the room goes on without it.
TEST_F(KeepAliveTest, ASilentClientIsTimedOutByTheServer) {
  MakeWorld(Transport::InMemory);
  auto& host = InRoom("host", "room", true);
  auto& stalled = InRoom("stalled", "room", false);
  std::unique_ptr<test_support::RoomClient> frozen = World().Detach(stalled);
  World().StepSeconds(19.0f);
  EXPECT_FALSE(host.recorder.Has("PlayerLeft stalled"));
  World().StepSeconds(2.0f);
  EXPECT_TRUE(host.recorder.Has("PlayerLeft stalled"));
  frozen->E().RunFrame(test_support::FRAME);
  EXPECT_TRUE(stalled.recorder.Has("Disconnected IdleTimeout"));
  EXPECT_FALSE(stalled.S().IsConnected());
}

using DisconnectTest = MultiplayerTest;

TEST_P(DisconnectTest, EachWayOfLeavingReportsItsCause) {
  auto& leaver = InRoom("leaver", "room", true);
  auto& stayer = InRoom("stayer", "room", false);
  leaver.S().Disconnect();
  ASSERT_TRUE(World().StepUntil([&] { return leaver.recorder.Has("Disconnected ClientRequest"); }));
  EXPECT_FALSE(leaver.recorder.Has("LeftRoom"));
  EXPECT_EQ(leaver.S().CurrentRoom(), nullptr);
  ASSERT_TRUE(World().StepUntil([&] { return stayer.recorder.Has("PlayerLeft leaver"); }));
  EXPECT_TRUE(stayer.S().IsMasterClient());
  // Reconnecting works and starts afresh.
  ASSERT_TRUE(leaver.S().ConnectUsingSettings());
  ASSERT_TRUE(World().StepUntil([&] { return leaver.recorder.Count("ConnectedToMaster") == 2; }));
}

// One member sends bytes that are not the protocol: it alone is dropped, with its cause, and
// the room plays on.
TEST_P(DisconnectTest, AMalformedMessageDropsOnlyItsSender) {
  auto& a = InRoom("a", "room", true);
  auto& bad = InRoom("bad", "room", false);
  auto& c = InRoom("c", "room", false);
  const std::int32_t id = a.S().Instantiate("Crate", {})->GetComponent<NetworkView>()->ViewID;
  ASSERT_TRUE(World().StepUntil([&] { return c.S().GetView(id) != nullptr; }));
  bad.SendRaw({0x02, 0xEE, 0x01});
  ASSERT_TRUE(World().StepUntil([&] { return bad.recorder.Has("Disconnected ProtocolError"); }));
  ASSERT_TRUE(World().StepUntil([&] { return a.recorder.Has("PlayerLeft bad") && c.recorder.Has("PlayerLeft bad"); }));
  c.S().GetView(id)->RPC("ChangeSkin", RpcTarget::Others, "still playing");
  ASSERT_TRUE(World().StepUntil([&] {
    const auto& calls = a.S().GetView(id)->gameObject().GetComponent<TestNinja>()->calls;
    return !calls.empty() && calls.back() == "ChangeSkin still playing from 3";
  }));
  EXPECT_TRUE(a.S().InRoom());
  EXPECT_TRUE(c.S().InRoom());
  EXPECT_EQ(a.S().CurrentRoom()->PlayerCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(Transports, DisconnectTest, ::testing::Values(Transport::InMemory, Transport::Enet),
                         TransportName);

class CrowdedAddressTest : public MultiplayerFixture {};

// One process on 127.0.0.2 opens many more connections than one address may hold, and keeps
// opening them: connections that say Hello and ping, or connections that never say anything.
// Either would fill a server with room for eight clients; with the per-address limit two
// players on 127.0.0.1 still connect and play.
TEST_F(CrowdedAddressTest, OneAddressCannotCrowdOutTheOthers) {
  struct Case {
    const char* what;
    bool sayHello;
    protocol::DisconnectReason closedWith;  // what the server tells the crowd
  };
  const Case cases[] = {
      {"connections that say Hello and ping", true, protocol::DisconnectReason::TooManyConnections},
      {"connections that never say Hello", false, protocol::DisconnectReason::HandshakeTimeout},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    roomserver::ServerConfig config = test_support::ClientRoom::ServerSettings();
    config.maxClients = 8;
    config.maxClientsPerAddress = 4;
    MakeWorld(Transport::Enet, 0, config);
    roomserver::testing::EnetCrowd crowd("127.0.0.2", World().ServerPort(), 100, c.sayHello);
    ASSERT_TRUE(crowd.Started());
    ASSERT_TRUE(crowd.WaitUntil([&] { return crowd.Connected() >= config.maxClientsPerAddress; }, 10));
    // Half-open connections are closed after the hello time-out (2 s), long before the idle one.
    EXPECT_TRUE(crowd.WaitUntil([&] { return crowd.Closed(c.closedWith) > 0; }, 5));

    auto& host = InRoom("host", "room", true);
    auto& guest = InRoom("guest", "room", false);
    ASSERT_TRUE(guest.S().InRoom());
    guest.S().RaiseEvent(3, Value("made it"));
    ASSERT_TRUE(World().StepUntil([&] { return host.recorder.Has("Event 3 from 2 " + Value("made it").ToString()); }));
    EXPECT_EQ(ServerLogLinesContaining("connections from 127.0.0.1"), 0u);
    EXPECT_GE(ServerLogLinesContaining("(TooManyConnections): 4 connections from 127.0.0.2 already"), 1u);
  }
}

class ServerGoneTest : public MultiplayerFixture {};

TEST_F(ServerGoneTest, AShutdownAndAnUnreachableServerAreReportedAsSuch) {
  MakeWorld(Transport::InMemory);
  auto& client = InRoom("client", "room", true);
  World().Network().Server().Shutdown();
  ASSERT_TRUE(World().StepUntil([&] { return client.recorder.Has("Disconnected ServerShutdown"); }));

  // Nobody listens on this port: the service's own ENet transport fails after its connect
  // time-out (real time).
  MakeWorld(Transport::Enet);
  auto& lonely = AddClient("lonely");
  lonely.S().SetTransportFactory(nullptr);
  lonely.S().SetServer("127.0.0.1", 9);
  ASSERT_TRUE(lonely.S().ConnectUsingSettings());
  EXPECT_TRUE(World().StepUntil([&] { return lonely.recorder.Has("Disconnected ConnectFailed"); }))
      << ::testing::PrintToString(lonely.recorder.lines);
  EXPECT_FALSE(lonely.S().IsConnected());
}

}  // namespace
}  // namespace platform::multiplayer::testing
