// The main path over real sockets: members enter, get ready, and the master's start loads the
// match scene on every client.
#include "tests/game/waiting_room/WaitingRoomFixture.h"

namespace game::testing {
namespace {

class WaitingRoomEnetTest : public WaitingRoomTest {
 protected:
  WaitingRoomEnetTest() : WaitingRoomTest(test_support::Transport::Enet) {}
};

TEST_F(WaitingRoomEnetTest, ReadyStartCountdownAndTheMatchForEveryone) {
  Client& alice = Enter("alice");
  Client& bob = Enter("bob");
  ASSERT_TRUE(room.StepUntil([&] { return Ninjas(alice).size() == 2 && Ninjas(bob).size() == 2; })) << Errors();
  GetReady(bob);
  EXPECT_EQ(EntryText(alice, "bob", "State"), "준 비");
  room.StepSeconds(RoomGameManager::DELAY);
  Click(alice, "Buttons/ReadyButton");
  ASSERT_TRUE(room.StepUntil([&] { return bob.M().isStarted; }));
  ASSERT_TRUE(room.StepUntil([&] {
    return alice.Scene() == SceneNames::RACING_NORMAL && bob.Scene() == SceneNames::RACING_NORMAL;
  })) << Errors();
}

}  // namespace
}  // namespace game::testing
