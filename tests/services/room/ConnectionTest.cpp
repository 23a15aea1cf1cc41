// The server core's handling of connections: the handshake, time-outs and clients that
// misbehave. Raw protocol over the in-memory network.

#include <gtest/gtest.h>

#include "tests/services/room/RawClient.h"

namespace roomserver::testing {
namespace {

using protocol::DisconnectReason;
using protocol::ErrorCode;

using ConnectionTest = ServerTest;

// The count of 2 takes in both kim, connected beforehand, and lee, whose own Hello triggers the
// AppStats, so the newcomer is already counted in what it receives.
TEST_F(ConnectionTest, HelloIsAnsweredWithTheServerClockAndTheCounts) {
  Connect("kim");
  clients.push_back(std::make_unique<RawClient>(Net()));
  RawClient& lee = *clients.back();
  // Moved before lee's Hello goes out, so Welcome must carry the clock at the time of the answer.
  // The later expectations build on it: 1234 + 5 = 1239.
  Net().Advance(1234);
  Pump();
  lee.Send(HelloOf("lee"));
  Pump();
  const protocol::Welcome* welcome = lee.Last<protocol::Welcome>();
  ASSERT_NE(welcome, nullptr);
  EXPECT_EQ(welcome->serverTime, 1234u);
  const protocol::AppStats* stats = lee.Last<protocol::AppStats>();
  ASSERT_NE(stats, nullptr);
  EXPECT_EQ(stats->playersOnline, 2);

  lee.Send(protocol::Ping{77});
  // The clock moves after the Ping is sent but before the server handles it. Pong therefore shows
  // the handling time, 1239, while the client's own value, 77, comes back unchanged.
  Net().Advance(5);
  Pump();
  const protocol::Pong* pong = lee.Last<protocol::Pong>();
  ASSERT_NE(pong, nullptr);
  EXPECT_EQ(pong->clientTime, 77u);
  EXPECT_EQ(pong->serverTime, 1239u);
}

// Each row opens a fresh connection to the same server, so a failure in one must not spoil the
// next.
TEST_F(ConnectionTest, HandshakeFailuresCloseTheConnectionWithTheirReason) {
  struct Case {
    const char* what;
    protocol::Hello hello;
    bool sendOtherFirst;
    ErrorCode reply;  // Ok: no reply expected
    DisconnectReason reason;
  };
  const Case cases[] = {
      {"another protocol version",
       {protocol::PROTOCOL_VERSION + 1, "1.0", test_support::TestTicket("kim")},
       false,
       ErrorCode::ProtocolVersionMismatch,
       DisconnectReason::ProtocolMismatch},
      {"a ticket without a name", HelloOf(""), false, ErrorCode::InvalidArgument, DisconnectReason::ProtocolError},
      {"a control character in the ticket's name", HelloOf("ki\nm"), false, ErrorCode::InvalidArgument,
       DisconnectReason::ProtocolError},
      {"a request before Hello", HelloOf("kim"), true, ErrorCode::Ok, DisconnectReason::ProtocolError},
  };
  for (const Case& c : cases) {
    clients.push_back(std::make_unique<RawClient>(Net()));
    RawClient& client = *clients.back();
    Pump();
    // In this row a valid Hello still follows the early request. The check that no Welcome arrives
    // shows that it cannot repair the handshake.
    if (c.sendOtherFirst) client.Send(protocol::JoinLobby{});
    client.Send(c.hello);
    Pump();
    EXPECT_TRUE(client.disconnected) << c.what;
    EXPECT_EQ(client.reason, c.reason) << c.what;
    EXPECT_EQ(client.Last<protocol::Welcome>(), nullptr) << c.what;
    const protocol::ErrorReply* reply = client.Last<protocol::ErrorReply>();
    // A request before Hello closes the connection with a reason only; the other rows get an
    // ErrorReply explaining the refusal first.
    if (c.reply == ErrorCode::Ok) {
      EXPECT_EQ(reply, nullptr) << c.what;
    } else {
      ASSERT_NE(reply, nullptr) << c.what;
      EXPECT_EQ(reply->code, c.reply) << c.what;
    }
  }
  // None of the failed handshakes may leave a client behind in the server's count.
  EXPECT_EQ(Net().Server().Stats().clients, 0);
}

TEST_F(ConnectionTest, AFullServerRefusesFurtherClients) {
  ServerConfig config;
  config.maxClients = 2;
  // The limit has to be set before the first Connect, because clients attach to the network made
  // here.
  MakeNetwork(config);
  Connect("a");
  Connect("b");
  clients.push_back(std::make_unique<RawClient>(Net()));
  RawClient& third = *clients.back();
  Pump();
  // The third client is refused by an answer to its Hello, unlike the per-address limit, which
  // acts before any Hello.
  third.Send(HelloOf("c"));
  Pump();
  ASSERT_NE(third.Last<protocol::ErrorReply>(), nullptr);
  EXPECT_EQ(third.Last<protocol::ErrorReply>()->code, ErrorCode::ServerFull);
  EXPECT_EQ(third.reason, DisconnectReason::ServerFull);
}

// Connections count against their address from the moment they connect, Hello or not; the
// limit leaves other addresses alone, a closed connection frees its place, and a stream of
// refusals makes one log line per 10 s.
TEST_F(ConnectionTest, OneAddressHoldsAtMostItsLimit) {
  ServerConfig config;
  config.maxClientsPerAddress = 2;
  MakeNetwork(config);
  // Opens one more connection from the crowded address and tells whether it was turned away. It
  // sends no Hello, so the refusal can only come from connecting.
  auto refused = [&] {
    clients.push_back(std::make_unique<RawClient>(Net(), "10.0.0.1"));
    RawClient& client = *clients.back();
    Pump();
    return client.reason == DisconnectReason::TooManyConnections;
  };
  Connect("a", "1.0", "10.0.0.1");
  // Takes the second and last place without saying Hello. It must be opened before the first call
  // of refused, or that connection would get the place instead.
  clients.push_back(std::make_unique<RawClient>(Net(), "10.0.0.1"));
  RawClient& silent = *clients.back();
  EXPECT_TRUE(refused());
  EXPECT_TRUE(refused());
  EXPECT_TRUE(refused());
  // Three refusals give one line; the other two are held back and turn up in the count of the next
  // line.
  EXPECT_EQ(LinesContaining("(TooManyConnections): 2 connections from 10.0.0.1 already"), 1u);
  EXPECT_FALSE(silent.disconnected);
  Connect("b", "1.0", "10.0.0.2");

  // The silent one is closed by the hello time-out (2 s by default), and its place is free.
  Net().Advance(1500);
  Pump();
  EXPECT_FALSE(silent.disconnected);
  // 1500 ms was still under the 2 s limit; another 1000 makes 2500 ms, past it.
  Net().Advance(1000);
  Pump();
  EXPECT_EQ(silent.reason, DisconnectReason::HandshakeTimeout);
  Connect("c", "1.0", "10.0.0.1");
  EXPECT_EQ(Net().Server().Stats().clients, 3);

  // With a and c the address is full again. The first refusal now lies 2500 + 10000 = 12500 ms
  // back, beyond the 10 s window, so a second line appears, reporting 12 whole seconds.
  Net().Advance(10000);
  EXPECT_TRUE(refused());
  EXPECT_EQ(LinesContaining("(TooManyConnections)"), 2u);
  EXPECT_EQ(LinesContaining("already (and 2 more refused in the last 12 s)"), 1u);
}

TEST_F(ConnectionTest, SilentClientsTimeOutAndPingingOnesStay) {
  ServerConfig config;
  config.handshakeTimeoutMs = 5000;
  config.idleTimeoutMs = 20000;
  MakeNetwork(config);
  clients.push_back(std::make_unique<RawClient>(Net()));
  RawClient& neverSaysHello = *clients.back();
  RawClient& silent = Connect("silent");
  RawClient& pinging = Connect("pinging");

  // One-second steps let the server see a Ping in each of them. The checks stand on both sides of
  // the limits: 4 and 6 s around the 5 s handshake, 19 and 25 s around the 20 s idle limit.
  for (int second = 1; second <= 25; ++second) {
    pinging.Send(protocol::Ping{static_cast<std::uint64_t>(second)});
    Net().Advance(1000);
    Pump();
    if (second == 4) {
      EXPECT_FALSE(neverSaysHello.disconnected);
    }
    if (second == 6) {
      EXPECT_EQ(neverSaysHello.reason, DisconnectReason::HandshakeTimeout);
    }
    if (second == 19) {
      EXPECT_FALSE(silent.disconnected);
    }
  }
  EXPECT_EQ(silent.reason, DisconnectReason::IdleTimeout);
  EXPECT_FALSE(pinging.disconnected);
  // One line only: the client without Hello ended with HandshakeTimeout, and the pinging one
  // stayed.
  EXPECT_EQ(LinesContaining("(IdleTimeout)"), 1u);
}

// One member sends something broken; it is dropped, the log says why, and the room goes on.
TEST_F(ConnectionTest, AMisbehavingClientIsDroppedAndOnlyIt) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> packet;
    DisconnectReason reason;
    const char* logged;
  };
  std::vector<std::uint8_t> flood;
  // All 500 messages travel in a single packet, so the limit must count messages rather than
  // packets.
  for (int i = 0; i < 500; ++i) protocol::AppendMessage(flood, protocol::Ping{1});
  std::vector<std::uint8_t> bigRpc;
  protocol::SendRpc rpc;
  rpc.method = "Chat";
  // Within the message limit but over what the server relays (seven full strings and most of
  // an eighth make the body 32739 bytes).
  rpc.args = protocol::ValueArray(7, protocol::Value(std::string(protocol::limits::TEXT_BYTES, 'x')));
  rpc.args.push_back(protocol::Value(std::string(4030, 'y')));
  // Encoding has to succeed, otherwise the row would not test the relay limit.
  ASSERT_TRUE(protocol::AppendMessage(bigRpc, rpc));
  const Case cases[] = {
      {"garbage", {0x03, 0xFF, 0x00, 0x01}, DisconnectReason::ProtocolError, "malformed message"},
      {"broken framing", {0x05, 0x01}, DisconnectReason::ProtocolError, "malformed packet"},
      {"a packet over the limit", std::vector<std::uint8_t>(protocol::limits::PACKET_BYTES + 1, 0),
       DisconnectReason::Oversized, "packet of"},
      {"a relayed message over the relay limit", bigRpc, DisconnectReason::Oversized, "SendRpc of"},
      {"a flood of messages", flood, DisconnectReason::Flooding, "messages per second"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clients go before the network they were built on. A new network per row also restarts the
    // actor numbers, so bad is 2 and good is 3 each time, and the cleared log keeps the line
    // counts per row.
    clients.clear();
    network.reset();
    log.clear();
    RawClient& host = InRoom("host", "room", true);
    RawClient& bad = InRoom("bad", "room", false);
    RawClient& good = InRoom("good", "room", false);
    // Drops what arrived while the others joined, so the counts below cover only what follows the
    // bad packet.
    host.Clear();
    good.Clear();

    bad.SendRaw(c.packet);
    Pump();
    EXPECT_TRUE(bad.disconnected);
    EXPECT_EQ(bad.reason, c.reason);
    EXPECT_EQ(LinesContaining(c.logged), 1u);
    EXPECT_EQ(LinesContaining("dropped client"), 1u);
    ASSERT_EQ(host.All<protocol::PlayerLeft>().size(), 1u);
    EXPECT_EQ(host.All<protocol::PlayerLeft>()[0].actor, 2);

    // The others still talk.
    good.Send(protocol::RaiseEvent{2, protocol::EventReceivers::Others, {}, protocol::Value("still here")});
    Pump();
    ASSERT_EQ(host.All<protocol::EventRaised>().size(), 1u);
    EXPECT_EQ(host.All<protocol::EventRaised>()[0].sender, 3);
    EXPECT_FALSE(host.disconnected);
    EXPECT_FALSE(good.disconnected);
  }
}

// One client sits in a room and one is merely connected; both must hear the reason, and the room
// must go too.
TEST_F(ConnectionTest, ShutdownClosesEveryConnectionWithItsReason) {
  RawClient& a = InRoom("a", "room", true);
  RawClient& b = Connect("b");
  Net().Server().Shutdown();
  Pump();
  EXPECT_EQ(a.reason, DisconnectReason::ServerShutdown);
  EXPECT_EQ(b.reason, DisconnectReason::ServerShutdown);
  EXPECT_EQ(Net().Server().Stats().clients, 0);
  EXPECT_EQ(Net().Server().Stats().rooms, 0);
}

TEST_F(ConnectionTest, TheStatusLineCountsClientsRoomsAndMessages) {
  ServerConfig config;
  config.statsIntervalMs = 1000;
  MakeNetwork(config);
  RawClient& a = InRoom("a", "room", true);
  InRoom("b", "room", false);
  Connect("c");
  Net().Advance(1000);
  for (int i = 0; i < 10; ++i) a.Send(protocol::RaiseEvent{1, protocol::EventReceivers::Others, {}, {}});
  Net().Advance(1000);
  Pump();
  // Client c is connected but in no room, hence three clients and two in rooms. At least one line
  // is asked for, as the two seconds may bring more.
  ASSERT_GE(LinesContaining("status: clients=3 rooms=1 in_rooms=2"), 1u);
  EXPECT_EQ(Net().Server().Stats().clients, 3);
  // A lower bound, since the handshakes and joins sent messages besides the ten events.
  EXPECT_GE(Net().Server().Stats().messagesIn, 10u);
}

}  // namespace
}  // namespace roomserver::testing
