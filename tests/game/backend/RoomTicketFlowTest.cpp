/*
 * Follows a connect request from the manager through the backend's room ticket to the room
 * connector, which is replaced here by a recorder. Successful tickets are verified with the key
 * the server was configured with and must name the signed-in player. The failure cases share one
 * check: one toast, one log line and no connect. The connector is static state of BackendManager,
 * so it is installed after the base SetUp and emptied in TearDown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/room_tickets/RoomTicket.h"
#include "engine/base/Log.h"
#include "game/backend/BackendMessages.h"
#include "tests/game/backend/BackendManagerFixture.h"

namespace game::testing {
namespace {

namespace msg = backend_messages;

// What the room connector was handed, one entry per connect.
struct Connect {
  std::string ticket, nickname, gameVersion;
};

class RoomTicketFlowTest : public BackendManagerTest {
 protected:
  void SetUp() override {
    BackendManagerTest::SetUp();
    BackendManager::SetRoomConnector(
        {[this](const std::string& ticket, const std::string& nickname, const std::string& version) {
           connects.push_back({ticket, nickname, version});
         },
         [] {}});
  }
  room_tickets::TicketCheck Verify(const std::string& ticket) const {
    // The ticket is judged by the test server's clock, multiplied by 1000, rather than by the
    // machine's.
    return room_tickets::VerifyTicket(ticket, roomTicketKey, server->now * 1000);
  }
  // A refused or failed request is logged once and toasted once, and nothing connects.
  void ExpectNoConnect() {
    const std::string poor = Localized(backend_messages::CONNECTION_POOR);
    platform::Toast::ClearHistory();
    std::size_t lines = 0;
    // The sink records only while it is in scope, so earlier requests don't count. Either spelling
    // adds one line per record, even if a record holds both.
    engine::ScopedLogSink sink([&](const engine::LogRecord& record) {
      if (record.text.find("room-ticket") != std::string::npos || record.text.find("room ticket") != std::string::npos)
        ++lines;
    });
    manager->ConnectToRoomServer();
    ASSERT_TRUE(StepUntil([&] { return ToastCount(poor) > 0; })) << "no connection-failure toast";
    // The wait above ends at the first toast. These extra frames give a second toast, another log
    // line or a late connect time to show up.
    Settle();
    EXPECT_TRUE(connects.empty());
    EXPECT_EQ(ToastCount(poor), 1u);
    EXPECT_EQ(lines, 1u);
  }

  std::vector<Connect> connects;
};

TEST_F(RoomTicketFlowTest, EveryConnectGetsAFreshTicketNamingTheSignedInPlayer) {
  SignUp("kunai");
  manager->ConnectToRoomServer();
  ASSERT_TRUE(StepUntil([&] { return connects.size() == 1; }));
  room_tickets::TicketCheck check = Verify(connects[0].ticket);
  ASSERT_EQ(check.problem, room_tickets::TicketProblem::None) << room_tickets::TicketProblemText(check.problem);
  EXPECT_EQ(check.ticket.accountId, manager->Id());
  EXPECT_EQ(check.ticket.displayName, "kunai");
  EXPECT_EQ(connects[0].nickname, "kunai");
  EXPECT_EQ(connects[0].gameVersion, clientVersion);

  // The name comes from the backend at each connect, not from the game's cache.
  server->GetStore().GrantName(manager->Id(), "tamrix");
  manager->ConnectToRoomServer();
  ASSERT_TRUE(StepUntil([&] { return connects.size() == 2; }));
  check = Verify(connects[1].ticket);
  ASSERT_EQ(check.problem, room_tickets::TicketProblem::None);
  EXPECT_EQ(check.ticket.displayName, "tamrix");
  EXPECT_EQ(connects[1].nickname, "tamrix");
  EXPECT_FALSE(Toasted(Localized(msg::CONNECTION_POOR)));
}

// A server without the key refuses room tickets (not_configured).
class UnconfiguredRoomTicketFlowTest : public RoomTicketFlowTest {
 protected:
  // Leaves out the key that the base configuration adds.
  services::backend::TitleConfig Config() override { return test_support::ShippedConfig(); }
};

// The three states build on one another within a single run: no session, then a session without a
// name, then a named player whose server has gone. Their order can't be changed.
TEST_F(RoomTicketFlowTest, NoConnectWithoutASessionADisplayNameOrAReachableBackend) {
  {
    SCOPED_TRACE("signed out");
    ExpectNoConnect();
  }
  {
    SCOPED_TRACE("signed in, no display name yet");
    manager->Startup();
    ASSERT_TRUE(StepUntil([&] { return CountOf(GameEvent::NEW_USER) > 0; }));
    ExpectNoConnect();
  }
  {
    SCOPED_TRACE("the backend is gone");
    bool created = false;
    manager->CreateUser("leaver", [&] { created = true; });
    ASSERT_TRUE(StepUntil([&] { return created; }));
    // Gives requests started by creating the user time to finish before the server is destroyed.
    // TearDown resets the pointer again, which does nothing when it is already empty.
    Settle();
    server.reset();
    ExpectNoConnect();
  }
}

TEST_F(UnconfiguredRoomTicketFlowTest, NoConnectWhenTheBackendHasNoKey) {
  SignUp("kunai");
  // The player is signed in and named, so the missing key is the only reason left for the refusal.
  ExpectNoConnect();
}

}  // namespace
}  // namespace game::testing
