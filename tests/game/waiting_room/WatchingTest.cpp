// Watching: the spectate refusals, the spectator's camera helper and what a spectator hears.
#include "engine/render/FollowCamera.h"
#include "game/waiting_room/WatchModes.h"
#include "tests/game/waiting_room/WaitingRoomFixture.h"

namespace game::testing {
namespace {

// Needs a client that Enter has returned, because Enter waits until the manager on the room's
// screen exists.
SpectatorHelper& Helper(WaitingRoomTest::Client& client) { return *client.M().spectatorHelper; }

// The owner actor of the ninja the helper traces; 0 for none.
std::int32_t Watched(WaitingRoomTest::Client& client) { return Helper(client).WatchActorNumber().value_or(0); }

// Actor numbers follow the order of entering, so p2 to p7 are actors 2 to 7. With 3, 4 and 6 gone
// the remaining targets are 2, 5 and 7, and the gaps show that tracing steps to the next ninja
// present instead of adding one to the number.
TEST_F(WaitingRoomTest, TracingGoesRoundTheOtherNinjasByActorNumber) {
  Client& watcher = Enter("watcher", {.capacity = 4});  // actor 1
  Click(watcher, "Buttons/SpectateButton");
  ASSERT_TRUE(room.StepUntil([&] { return !PlayerHelper::IsPlayer(watcher.Self()); }));
  // Members with actors 2 to 7; those with 3, 4 and 6 leave again.
  const auto leave = [&](Client& member) { room.Run(member, [&member] { member.M().LeaveRoom(); }); };
  Client& p2 = Enter("p2");
  leave(Enter("p3"));
  leave(Enter("p4"));
  // Gives the leavers time to go. The room takes six members (capacity 4 plus 2) and seven enter
  // in all, so p7 would find no place if nobody had left.
  room.StepSeconds(0.5f);
  Enter("p5");
  leave(Enter("p6"));
  room.StepSeconds(0.5f);
  Enter("p7");
  // Ninjas sorts the names, so the order of objects in the scene doesn't matter. The watcher has
  // no ninja of its own in the list because it is spectating.
  ASSERT_TRUE(room.StepUntil([&] { return Ninjas(watcher) == std::vector<std::string>{"p2", "p5", "p7"}; }));
  EXPECT_EQ(Helper(watcher).SpecMode, SpectatorHelper::Mode::Free) << "a spectator starts watching freely";
  EXPECT_EQ(Helper(watcher).SpectatorMessage->text, platform::Localization::Get(SpectatorHelper::FREE_TEXT));

  // Waits out the switch limit first, so that each call is free to move the camera, then returns
  // the actor watched afterwards.
  const auto trace = [&](float direction) {
    room.StepSeconds(SpectatorHelper::SWITCH_DELAY);
    room.Run(watcher, [&] { Helper(watcher).SetTracingMode(direction); });
    return Watched(watcher);
  };
  EXPECT_EQ(trace(1.0f), 2) << "nothing watched: the first";
  EXPECT_EQ(trace(1.0f), 5);
  EXPECT_EQ(trace(1.0f), 7);
  EXPECT_EQ(trace(1.0f), 2) << "right wraps";
  EXPECT_EQ(trace(1.0f), 5);
  EXPECT_EQ(trace(-1.0f), 2);
  EXPECT_EQ(trace(-1.0f), 7) << "left wraps";
  EXPECT_EQ(trace(0.0f), 7) << "0 keeps the target";
  // The Korean text names p7 as the one being watched, then gives the arrow keys for changing the
  // target and the attack key for watching freely.
  EXPECT_EQ(
      Helper(watcher).SpectatorMessage->text,
      "<size=100>\"p7\" 관전 중</size>\n<size=60>방향키: 관전자 변경</size>\n<size=60>공격키: 자유 관전 모드</size>");
  EXPECT_EQ(Helper(watcher).Camera->target.Get(), &Helper(watcher).watchedNinja->gameObject());

  // Within the switch limit the camera stays.
  EXPECT_EQ(trace(1.0f), 2);
  // Runs directly after the last trace, with no wait for SWITCH_DELAY. Without the limit the
  // target would go on from 2 to 5.
  room.Run(watcher, [&] { Helper(watcher).SetTracingMode(1.0f); });
  EXPECT_EQ(Watched(watcher), 2);

  // The traced player leaves: the camera moves on.
  room.StepSeconds(SpectatorHelper::SWITCH_DELAY);
  leave(p2);
  ASSERT_TRUE(room.StepUntil([&] { return Watched(watcher) == 5; })) << Watched(watcher);
}

// Bob is actor 2 and the only target, so a step either way wraps back to him. The first call
// starts the tracing and the other two must leave it as it is.
TEST_F(WaitingRoomTest, WithOnlyOneOtherNinjaTracedTheDirectionChangesNothing) {
  Client& watcher = Enter("watcher");
  Click(watcher, "Buttons/SpectateButton");
  ASSERT_TRUE(room.StepUntil([&] { return !PlayerHelper::IsPlayer(watcher.Self()); }));
  Enter("bob");
  ASSERT_TRUE(room.StepUntil([&] { return Ninjas(watcher) == std::vector<std::string>{"bob"}; }));
  for (float direction : {1.0f, 1.0f, -1.0f}) {
    room.StepSeconds(SpectatorHelper::SWITCH_DELAY);
    room.Run(watcher, [&] { Helper(watcher).SetTracingMode(direction); });
    EXPECT_EQ(Watched(watcher), 2);
    EXPECT_EQ(Helper(watcher).SpecMode, SpectatorHelper::Mode::Tracing);
  }
}

// The seats fill as alice, b, c and d playing and e watching. Once b and c also watch, three are
// spectators, and d's request is the one refused.
TEST_F(WaitingRoomTest, WatchingIsRefusedWhenTheSpectatorSeatsAreTaken) {
  Client& alice = Enter("alice", {.capacity = 4});
  std::vector<Client*> others;
  for (const char* name : {"b", "c", "d", "e"}) others.push_back(&Enter(name));
  EXPECT_FALSE(PlayerHelper::IsPlayer(others[3]->Self())) << "the fifth member finds the seats full";
  // Two more go watching; the third spectator seat is the last.
  for (std::size_t i = 0; i < 2; ++i) {
    Click(*others[i], "Buttons/SpectateButton");
    ASSERT_TRUE(room.StepUntil([&] { return !PlayerHelper::IsPlayer(others[i]->Self()); })) << i;
  }
  Settle();
  Click(*others[2], "Buttons/SpectateButton");
  // A refusal changes no property that could be waited for, so the test lets a fixed time pass.
  room.StepSeconds(0.5f);
  EXPECT_TRUE(PlayerHelper::IsPlayer(others[2]->Self()));
  // The history holds the toasts of every client in the process, so a count of 1 also means that
  // no second client showed the refusal.
  EXPECT_EQ(Toasts("wroom_spectators_full"), 1) << "on the master's screen";
  EXPECT_EQ(alice.S().CurrentRoom()->PlayerCount(), 5);
}

TEST_F(WaitingRoomTest, SettingsAreLockedForAReadyPlayer) {
  Enter("alice");
  Client& bob = Enter("bob");
  GetReady(bob);
  // Lets the delay after the ready press run out, so that the next click isn't taken for a
  // repeated press.
  room.StepSeconds(RoomGameManager::DELAY);
  Click(bob, "Buttons/InventoryButton");
  EXPECT_EQ(Toasts("wroom_settings_locked"), 1);
}

TEST_F(WaitingRoomTest, AMemberLeavingCancelsTheStart) {
  Client& alice = Enter("alice");
  Client& bob = Enter("bob");
  Client& carol = Enter("carol");
  GetReady(bob);
  GetReady(carol);
  room.StepSeconds(RoomGameManager::DELAY);
  Click(alice, "Buttons/ReadyButton");
  // Waits until the start has reached bob, so that carol leaves during a running countdown and not
  // before it.
  ASSERT_TRUE(room.StepUntil([&] { return bob.M().isStarted; }));
  room.Run(carol, [&] { carol.M().LeaveRoom(); });
  ASSERT_TRUE(room.StepUntil([&] { return !bob.M().isStarted; }));
  // Runs a second longer than the whole countdown. One that was still going would have taken bob
  // out of the room scene by then.
  room.StepSeconds(RoomGameManager::COUNTDOWN_SECONDS + 1.0f);
  EXPECT_EQ(bob.Scene(), SceneNames::ROOM);
  EXPECT_TRUE(alice.S().CurrentRoom()->IsOpen());
}

}  // namespace
}  // namespace game::testing
