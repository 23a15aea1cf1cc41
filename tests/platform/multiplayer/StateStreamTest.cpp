// State streams: the controller writes its views at the serialization rate on the unreliable
// channel; the other members read them with the server time they were sent, and so the lag.

#include <gtest/gtest.h>

#include "protocol/StateSchedule.h"
#include "tests/platform/multiplayer/MultiplayerFixture.h"

namespace platform::multiplayer::testing {
namespace {

using test_support::ClientRoom;

TestNinja& NinjaOf(TestClient& client, std::int32_t viewId) {
  return *client.S().GetView(viewId)->gameObject().GetComponent<TestNinja>();
}

class StateStreamTest : public MultiplayerFixture {};

// 40 ms each way on the in-memory network (and up to a frame of waiting per leg, as each side
// reads at the start of its frame): the synchronised clock reads the server's time, and what
// arrives is as old as the two legs took.
TEST_F(StateStreamTest, ReceiversGetTheStateWithItsServerTimeAndComputeTheLag) {
  MakeWorld(Transport::InMemory, 40);
  auto& owner = InRoom("owner", "room", true);
  auto& watcher = InRoom("watcher", "room", false);
  World().Step(120);  // a few pings: the clocks settle
  const std::int64_t legs = 80;
  const std::int64_t slack = 2 * ClientRoom::FRAME_MS;
  EXPECT_GE(watcher.S().Client().RoundTripMs(), legs);
  EXPECT_LE(watcher.S().Client().RoundTripMs(), legs + slack);
  EXPECT_NEAR(static_cast<double>(owner.S().ServerTimestamp()), static_cast<double>(World().Network().Now()), 10.0);
  EXPECT_NEAR(static_cast<double>(watcher.S().ServerTimestamp()), static_cast<double>(World().Network().Now()), 10.0)
      << "the clock is the server's";

  const std::int32_t id = owner.S().Instantiate("Crate", {})->GetComponent<NetworkView>()->ViewID;
  ASSERT_TRUE(World().StepUntil([&] { return watcher.S().GetView(id) != nullptr; }));
  TestNinja& source = NinjaOf(owner, id);
  TestNinja& copy = NinjaOf(watcher, id);
  source.position = {3.0f, -1.0f};
  source.facing = true;
  ASSERT_TRUE(World().StepUntil([&] { return copy.position == engine::Vec2{3.0f, -1.0f}; }));
  EXPECT_TRUE(copy.facing);

  // One second: ten updates, each as old as its way through the server took.
  const int before = copy.statesRead;
  World().StepSeconds(1.0f);
  EXPECT_NEAR(copy.statesRead - before, 10, 1);
  EXPECT_GE(copy.lastLag, (legs - 10) / 1000.0);
  EXPECT_LE(copy.lastLag, (legs + slack + 10) / 1000.0);
  EXPECT_EQ(source.statesRead, 0) << "the owner never reads its own";

  // A faster rate sends more.
  owner.S().SetSerializationRate(20);
  World().Step(20);  // what was sent at the old rate has arrived
  const int atTen = copy.statesRead;
  World().StepSeconds(1.0f);
  EXPECT_NEAR(copy.statesRead - atTen, 20, 2) << "states at 20 per second";
}

TEST_F(StateStreamTest, TheWriterFollowsOwnershipAndNothingIsSentToAnEmptyRoom) {
  MakeWorld(Transport::InMemory);
  auto& a = InRoom("a", "room", true);
  const std::int32_t id = a.S().Instantiate("Crate", {})->GetComponent<NetworkView>()->ViewID;
  World().Step(30);
  const auto alone = World().Network().Server().Stats().messagesIn;
  World().Step(60);
  EXPECT_LE(World().Network().Server().Stats().messagesIn - alone, 2u) << "only pings while alone";

  auto& b = InRoom("b", "room", false);
  ASSERT_TRUE(World().StepUntil([&] { return b.S().GetView(id) != nullptr && NinjaOf(b, id).statesRead > 0; }));
  a.S().GetView(id)->TransferOwnership(b.S().CurrentRoom()->GetPlayer(2));
  ASSERT_TRUE(World().StepUntil([&] { return a.S().GetView(id)->OwnerActorNr() == 2; }));
  NinjaOf(b, id).position = {7, 7};
  ASSERT_TRUE(World().StepUntil([&] { return NinjaOf(a, id).position == engine::Vec2{7, 7}; }));
}

// The members of a room write on the room's ticks of the server clock, so their states reach
// the server within a frame of each other.
TEST_F(StateStreamTest, MembersWriteOnTheRoomsTicksOfTheServerClock) {
  MakeWorld(Transport::InMemory, 25);
  auto& a = InRoom("a", "room", true);
  auto& b = InRoom("b", "room", false);
  World().Step(60);  // the clocks settle
  const std::int32_t fromA = a.S().Instantiate("Crate", {})->GetComponent<NetworkView>()->ViewID;
  const std::int32_t fromB = b.S().Instantiate("Crate", {})->GetComponent<NetworkView>()->ViewID;
  ASSERT_TRUE(World().StepUntil([&] { return a.S().GetView(fromB) != nullptr && b.S().GetView(fromA) != nullptr; }));

  const std::int64_t interval = 1000 / MultiplayerService::DEFAULT_SERIALIZATION_RATE;
  const std::int64_t phase = protocol::RoomStatePhase("room", interval);
  ASSERT_NE(phase, 0) << "pick a room name whose phase tells it apart from plain multiples";
  int checked = 0;
  const int before = NinjaOf(a, fromB).statesRead;
  const int frames = ClientRoom::Frames(2.0f);
  for (int frame = 0; frame < frames; ++frame) {
    World().Step();
    for (const TestNinja* copy : {&NinjaOf(a, fromB), &NinjaOf(b, fromA)}) {
      if (copy->lastSentMs < 0) continue;
      const std::int64_t sinceTick = ((copy->lastSentMs - phase) % interval + interval) % interval;
      EXPECT_LT(sinceTick, ClientRoom::FRAME_MS + 2) << "sent at " << copy->lastSentMs;
      ++checked;
    }
  }
  EXPECT_GT(checked, 100);
  EXPECT_NEAR(NinjaOf(a, fromB).statesRead - before, frames * ClientRoom::FRAME_MS / interval, 1)
      << "ten a second over 2 s";
}

// Over real sockets: the stream flows and the lag is small and never negative.
TEST_F(StateStreamTest, StatesFlowOverLoopback) {
  MakeWorld(Transport::Enet);
  auto& owner = InRoom("owner", "room", true);
  auto& watcher = InRoom("watcher", "room", false);
  const std::int32_t id = owner.S().Instantiate("Crate", {})->GetComponent<NetworkView>()->ViewID;
  ASSERT_TRUE(World().StepUntil([&] { return watcher.S().GetView(id) != nullptr; }));
  NinjaOf(owner, id).position = {1.0f, 2.0f};
  ASSERT_TRUE(World().StepUntil([&] { return NinjaOf(watcher, id).statesRead >= 5; }));
  EXPECT_EQ(NinjaOf(watcher, id).position, (engine::Vec2{1.0f, 2.0f}));
  EXPECT_GE(NinjaOf(watcher, id).lastLag, -0.005);
  EXPECT_LT(NinjaOf(watcher, id).lastLag, 0.5);
}

}  // namespace
}  // namespace platform::multiplayer::testing
