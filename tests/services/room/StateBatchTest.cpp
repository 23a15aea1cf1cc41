// State messages to one client wait up to the batch time for company, so the states a room's
// members send on one tick reach each member in one datagram; other traffic to that client
// takes them along at once.

#include <gtest/gtest.h>

#include "tests/services/room/RawClient.h"

namespace roomserver::testing {
namespace {

using protocol::Value;

class StateBatchTest : public ServerTest {
 protected:
  static protocol::SendState StateOf(std::int32_t actor) {
    return protocol::SendState{0, {{actor * protocol::VIEW_ID_BLOCK + 1, {Value(true)}}}};
  }
  // Instantiates one object per client, owned by it.
  void Spawn(RawClient& client, std::int32_t actor) {
    protocol::Instantiate message;
    message.viewId = actor * protocol::VIEW_ID_BLOCK + 1;
    message.prefab = "Crate";
    client.Send(message);
  }
};

TEST_F(StateBatchTest, StatesWaitForCompanyUpToTheBatchTimeThenLeaveTogether) {
  const std::int64_t batch = ServerConfig{}.stateBatchMs;
  ASSERT_GT(batch, 1);
  RawClient& a = InRoom("a", "room", true);
  RawClient& b = InRoom("b", "room", false);
  RawClient& c = InRoom("c", "room", false);
  Spawn(a, 1);
  Spawn(b, 2);
  Pump();
  c.Clear();

  a.Send(StateOf(1), protocol::Channel::Unreliable);
  Net().Pump();
  Net().Advance(batch - 1, 1);
  b.Send(StateOf(2), protocol::Channel::Unreliable);
  Net().Pump();
  c.Poll();
  EXPECT_EQ(c.packets, 0) << "held until the first has waited the batch time";
  Net().Advance(1);
  c.Poll();
  EXPECT_EQ(c.packets, 1);
  EXPECT_EQ(c.All<protocol::StateRelay>().size(), 2u) << "both in the one datagram";

  // A reliable message to the same client takes the waiting states along at once.
  c.Clear();
  a.Send(StateOf(1), protocol::Channel::Unreliable);
  a.Send(protocol::SendRpc{100001, "Hit", protocol::RpcTarget::Others, 0, {}, 0});
  Net().Pump();
  c.Poll();
  EXPECT_EQ(c.All<protocol::StateRelay>().size(), 1u);
  EXPECT_EQ(c.All<protocol::RpcCall>().size(), 1u);
}

TEST_F(StateBatchTest, WithoutABatchTimeStatesLeaveAtTheNextFlush) {
  ServerConfig config;
  config.stateBatchMs = 0;
  MakeNetwork(config);
  RawClient& a = InRoom("a", "room", true);
  RawClient& b = InRoom("b", "room", false);
  Spawn(a, 1);
  Pump();
  b.Clear();
  a.Send(StateOf(1), protocol::Channel::Unreliable);
  Net().Pump();
  b.Poll();
  EXPECT_EQ(b.All<protocol::StateRelay>().size(), 1u);
  EXPECT_FALSE(Net().Server().HasHeldMessages());
}

}  // namespace
}  // namespace roomserver::testing
