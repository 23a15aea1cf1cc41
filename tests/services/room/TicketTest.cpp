// Who a member is: the room ticket in Hello, checked against the server's key and the wall
// clock, names the account and the nickname; one connection per account. Raw protocol over
// the in-memory network.

#include <gtest/gtest.h>

#include <chrono>

#include "tests/services/room/RawClient.h"

namespace roomserver::testing {
namespace {

using protocol::DisconnectReason;
using protocol::ErrorCode;

class TicketTest : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    // The injected wall clock starts at the real one: TestTicket's tickets hold for an hour of it.
    start = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
                .count();
    wallMs = start;
    ServerConfig config;
    config.wallClockMs = [this] { return wallMs; };
    MakeNetwork(config);
  }

  static std::string Signed(const std::string& name, std::int64_t expiresAtMs,
                            const room_tickets::TicketKey& key = test_support::TestTicketKey(),
                            const std::string& account = "account-1") {
    return room_tickets::SignTicket({account, name, expiresAtMs}, key);
  }

  // A fresh connection that says Hello with `ticket`.
  RawClient& HelloWith(const std::string& ticket) {
    clients.push_back(std::make_unique<RawClient>(Net()));
    RawClient& client = *clients.back();
    Pump();
    client.Send(protocol::Hello{protocol::PROTOCOL_VERSION, "1.0", ticket});
    Pump();
    return client;
  }

  std::int64_t start = 0;
  std::int64_t wallMs = 0;
};

TEST_F(TicketTest, ATicketThatDoesNotHoldIsRefusedWithItsProblemAndOneLogLine) {
  room_tickets::TicketKey otherKey = test_support::TestTicketKey();
  otherKey[0] ^= 1;
  std::string tampered = Signed("kim", start + 60000);
  tampered[3] = tampered[3] == 'A' ? 'B' : 'A';  // a payload byte: the code no longer fits
  struct Case {
    const char* what;
    std::string ticket;
    ErrorCode code;
    const char* problem;
  };
  const Case cases[] = {
      {"no ticket", "", ErrorCode::TicketMalformed, "malformed"},
      {"not a ticket", "kim", ErrorCode::TicketMalformed, "malformed"},
      {"signed with another key", Signed("kim", start + 60000, otherKey), ErrorCode::TicketBadSignature, "not signed"},
      {"changed after signing", tampered, ErrorCode::TicketBadSignature, "not signed"},
      {"expired", Signed("kim", start - 1), ErrorCode::TicketExpired, "expired"},
  };
  for (const Case& c : cases) {
    log.clear();
    RawClient& client = HelloWith(c.ticket);
    EXPECT_TRUE(client.disconnected) << c.what;
    EXPECT_EQ(client.reason, DisconnectReason::TicketRefused) << c.what;
    EXPECT_EQ(client.Last<protocol::Welcome>(), nullptr) << c.what;
    const protocol::ErrorReply* reply = client.Last<protocol::ErrorReply>();
    ASSERT_NE(reply, nullptr) << c.what;
    EXPECT_EQ(reply->operation, protocol::Operation::Connect) << c.what;
    EXPECT_EQ(reply->code, c.code) << c.what;
    EXPECT_NE(reply->message.find(c.problem), std::string::npos) << c.what << ": " << reply->message;
    ASSERT_EQ(log.size(), 1u) << c.what;
    EXPECT_NE(log[0].find("(TicketRefused)"), std::string::npos) << log[0];
    if (!c.ticket.empty()) {
      EXPECT_EQ(log[0].find(c.ticket), std::string::npos) << "the ticket is logged: " << log[0];
    }
  }
  EXPECT_EQ(Net().Server().Stats().clients, 0);
}

TEST_F(TicketTest, AServerWithoutAKeyRefusesEveryone) {
  ServerConfig keyless;
  keyless.wallClockMs = [this] { return wallMs; };
  LoopbackNetwork::Options options;
  options.config = keyless;  // past MakeNetwork, which would give it the test key
  network = std::make_unique<LoopbackNetwork>(std::move(options));
  RawClient& client = HelloWith(Signed("kim", start + 60000));
  EXPECT_EQ(client.reason, DisconnectReason::TicketRefused);
  EXPECT_EQ(client.Last<protocol::Welcome>(), nullptr);
  EXPECT_EQ(LinesContaining("holds no room ticket key"), 1u);
}

// The nickname is the ticket's display name: Hello has no other, and the Welcome tells it.
// Expiry counts at Hello only: a member stays when its ticket runs out afterwards.
TEST_F(TicketTest, TheTicketNamesTheMemberAndExpiresOnlyForHello) {
  RawClient& kim = HelloWith(Signed("김민준", start + 1000));
  ASSERT_NE(kim.Last<protocol::Welcome>(), nullptr);
  EXPECT_EQ(kim.Last<protocol::Welcome>()->nickname, "김민준");
  EXPECT_EQ(LinesContaining("'김민준' connected (account 'account-1'"), 1u);

  wallMs += 60000;
  kim.Send(protocol::CreateRoom{"room", {}, {}});
  Pump();
  ASSERT_NE(kim.Last<protocol::JoinedRoom>(), nullptr);
  EXPECT_EQ(kim.Last<protocol::JoinedRoom>()->players.at(0).nickname, "김민준");
  EXPECT_FALSE(kim.disconnected);
}

// A second connection of one account replaces the first, which leaves its room as any leaver.
TEST_F(TicketTest, ASecondConnectionOfAnAccountReplacesTheFirst) {
  RawClient& first = InRoom("kim", "room", true);
  RawClient& other = InRoom("lee", "room", false);
  Connect("kim", "1.0", {}, "account-kim");  // another account named kim too: no clash
  other.Clear();
  RawClient& second = Connect("kim", "1.0", {}, "account-kim");
  EXPECT_FALSE(first.disconnected) << "the first kim had an account of its own";

  RawClient& replaced = *clients[2];
  EXPECT_TRUE(replaced.disconnected);
  EXPECT_EQ(replaced.reason, DisconnectReason::SignedInElsewhere);
  EXPECT_FALSE(second.disconnected);
  EXPECT_EQ(LinesContaining("(SignedInElsewhere): account 'account-kim' connected again"), 1u);

  // In a room, the one replaced leaves it as a leaver would.
  second.Send(protocol::JoinRoom{"room", ""});
  Pump();
  ASSERT_NE(second.Last<protocol::JoinedRoom>(), nullptr);
  other.Clear();
  RawClient& third = Connect("kim", "1.0", {}, "account-kim");
  EXPECT_EQ(second.reason, DisconnectReason::SignedInElsewhere);
  ASSERT_NE(other.Last<protocol::PlayerLeft>(), nullptr);
  EXPECT_EQ(other.Last<protocol::PlayerLeft>()->actor, 3);
  EXPECT_FALSE(third.disconnected);
  EXPECT_EQ(Net().Server().Stats().playersInRooms, 2);
}

}  // namespace
}  // namespace roomserver::testing
