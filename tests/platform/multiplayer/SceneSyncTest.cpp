// Scene loading through the service: every member follows the master client, a late joiner
// loads the room's scene, and nothing arrives before the new scene has run its first frame.

#include <gtest/gtest.h>

#include "tests/platform/multiplayer/MultiplayerFixture.h"

namespace platform::multiplayer::testing {
namespace {

using protocol::Value;

TestManager* ManagerOf(TestClient& client) {
  engine::GameObject* manager = client.E().Find("Manager");
  return manager != nullptr ? manager->GetComponent<TestManager>() : nullptr;
}

using SceneSyncTest = MultiplayerTest;

TEST_P(SceneSyncTest, MembersFollowTheMasterAndReadTheRoomBeforeLaterChanges) {
  auto& master = InRoom("master", "room", true);
  auto& b = InRoom("b", "room", false);
  auto& c = InRoom("c", "room", false);
  master.S().CurrentRoom()->SetCustomProperties({{"map", Value(std::int32_t{3})}});
  // Every member, the master included (its own change comes back through the server), has it.
  ASSERT_TRUE(World().StepUntil([&] {
    for (auto* client : {&master, &b, &c}) {
      if (client->S().CurrentRoom()->Property("map") == nullptr) return false;
    }
    return true;
  }));

  // The master loads the match and, right after it has read the map, puts "map" back to 0.
  ASSERT_TRUE(master.S().LoadLevel("MatchScene"));
  ASSERT_TRUE(World().StepUntil([&] { return ManagerOf(master) != nullptr && ManagerOf(master)->mapAtStart != -1; }));
  master.S().CurrentRoom()->SetCustomProperties({{"map", Value(std::int32_t{0})}});
  ASSERT_TRUE(World().StepUntil([&] {
    return ManagerOf(b) != nullptr && ManagerOf(c) != nullptr && ManagerOf(b)->mapAtStart != -1 &&
           ManagerOf(c)->mapAtStart != -1;
  }));
  for (auto* client : {&master, &b, &c}) {
    EXPECT_EQ(client->E().ActiveSceneName(), "MatchScene");
    EXPECT_EQ(ManagerOf(*client)->mapAtStart, 3) << client->S().NickName();
  }
  ASSERT_TRUE(World().StepUntil([&] { return *c.S().CurrentRoom()->Property("map") == Value(std::int32_t{0}); }));

  // Calls on the scene's own view (id 1) reach every member's manager.
  master.S().GetView(1)->RPC("OnGameTimer", RpcTarget::All, 180);
  ASSERT_TRUE(World().StepUntil([&] { return ManagerOf(c)->timers.size() == 1 && ManagerOf(b)->timers.size() == 1; }));
  EXPECT_EQ(ManagerOf(b)->timers, std::vector<int>{180});

  // Only the master's loads are followed.
  b.S().LoadLevel("RoomScene");
  World().Step(10);
  EXPECT_EQ(b.E().ActiveSceneName(), "RoomScene");
  EXPECT_EQ(c.E().ActiveSceneName(), "MatchScene");
  EXPECT_FALSE(b.S().LoadLevel("NoSuchScene"));
}

TEST_P(SceneSyncTest, ALateJoinerLoadsTheRoomsSceneAndGetsItsObjectsThere) {
  auto& master = InRoom("master", "room", true);
  master.S().LoadLevel("MatchScene");
  ASSERT_TRUE(World().StepUntil([&] { return ManagerOf(master) != nullptr; }));
  World().Step(2);
  const std::int32_t ninja =
      master.S().Instantiate("Crate", {}, 0, 0, {Value("master")})->GetComponent<NetworkView>()->ViewID;
  World().Step(2);

  auto& late = InRoom("late", "room", false);
  ASSERT_TRUE(World().StepUntil([&] { return late.S().GetView(ninja) != nullptr; }));
  EXPECT_EQ(late.E().ActiveSceneName(), "MatchScene");
  ASSERT_NE(ManagerOf(late), nullptr);
  World().Step(5);
  ASSERT_NE(late.S().GetView(ninja), nullptr) << "the object was made in the new scene, not destroyed by its load";
  EXPECT_EQ(late.S().GetView(ninja)->gameObject().Scene(), late.E().ActiveScene());
}

INSTANTIATE_TEST_SUITE_P(Transports, SceneSyncTest, ::testing::Values(Transport::InMemory, Transport::Enet),
                         TransportName);

}  // namespace
}  // namespace platform::multiplayer::testing
