// The master's start: its refusals, the countdown in the chat, the random map and the match
// scene every member loads.
#include "game/rooms/SessionFlags.h"
#include "tests/game/waiting_room/WaitingRoomFixture.h"

namespace game::testing {
namespace {

// Reads the map from the given client's own view of the room, so passing bob shows what has
// reached him. A missing or non-integer property gives -1, which no valid map uses, so it cannot
// pass for 0, the random choice.
int RoomMap(const WaitingRoomTest::Client& client) {
  const protocol::Value* map = client.S().CurrentRoom()->Property(RoomHelper::MAP_KEY);
  return map != nullptr && map->GetInt() != nullptr ? *map->GetInt() : -1;
}

// The chat line as every client logs it, with the sender's name in front; alice is the master in
// these tests. Countdown(4) is the second line of a countdown from five.
std::string Countdown(int seconds) { return "alice: 게임 시작 " + std::to_string(seconds) + "초 전..."; }

// Bob is ready and carol is not, so a single unready player is enough to refuse. The room must
// also stay open, since only a start that goes ahead closes it.
TEST_F(WaitingRoomTest, StartIsRefusedOnEveryScreenWhileAPlayerIsNotReady) {
  Client& alice = Enter("alice");
  Client& bob = Enter("bob");
  Enter("carol");
  GetReady(bob);
  room.StepSeconds(RoomGameManager::DELAY);
  Click(alice, "Buttons/ReadyButton");
  room.StepSeconds(0.5f);
  EXPECT_EQ(Toasts("wroom_not_ready"), 3) << "on all three screens";
  EXPECT_FALSE(alice.M().isStarted);
  EXPECT_TRUE(alice.S().CurrentRoom()->IsOpen());
}

TEST_F(WaitingRoomTest, StartInATeamRoomNeedsAPlayerInEachTeam) {
  Client& alice = Enter("alice", {.team = true});  // actor 1: team B
  Client& bob = Enter("bob");                      // actor 2: team A
  GetReady(bob);
  Touch(bob, "bob");  // bob joins B: team A is empty
  // The start is pressed only once alice's screen shows bob in B; otherwise it could be judged
  // while he still counts for team A.
  ASSERT_TRUE(room.StepUntil([&] { return EntryText(alice, "bob", "Team") == "B"; }));
  room.StepSeconds(RoomGameManager::DELAY);
  Click(alice, "Buttons/ReadyButton");
  room.StepSeconds(0.5f);
  EXPECT_EQ(Toasts("wroom_team_rule"), 2);
  EXPECT_FALSE(alice.M().isStarted);
}

// Map 0 stands for random. The room keeps 0 through the first countdown line, takes a real map at
// the second, and must return to 0 on cancelling, so that the next start can draw again.
TEST_F(WaitingRoomTest, ARandomMapIsDrawnAtFourAndResetWhenTheStartIsCancelled) {
  Client& alice = Enter("alice", {.map = 0});
  Client& bob = Enter("bob");
  GetReady(bob);
  room.StepSeconds(RoomGameManager::DELAY);
  Click(alice, "Buttons/ReadyButton");
  ASSERT_TRUE(room.StepUntil([&] { return bob.M().isStarted; }));
  EXPECT_FALSE(alice.S().CurrentRoom()->IsOpen()) << "the room closes for the countdown";
  EXPECT_EQ(RoomMap(bob), 0) << "not before the second line";
  ASSERT_TRUE(room.StepUntil([&] { return RoomMap(bob) != 0; }));
  // Index 0 is the random entry itself, so a draw must fall between 1 and the size of the list
  // less one.
  EXPECT_GE(RoomMap(bob), 1);
  EXPECT_LT(RoomMap(bob), static_cast<int>(Constants::RacingMaps.size()));
  EXPECT_NE(ChatLog(bob).find(Countdown(4)), std::string::npos);
  // Once drawn, the map number looks like a chosen one; this flag still marks it as random, until
  // the cancel clears it.
  EXPECT_TRUE(SessionFlags::Of(alice.E()).isRandom);
  // The map is locked meanwhile: the arrows refuse.
  room.StepSeconds(RoomGameManager::MAP_ARROW_DELAY);
  Click(alice, "MapSelector/NextMap");
  EXPECT_EQ(Toasts("wroom_map_locked"), 1);

  room.StepSeconds(RoomGameManager::DELAY);
  Click(alice, "Buttons/ReadyButton");  // pressed again: cancel
  ASSERT_TRUE(room.StepUntil([&] { return !bob.M().isStarted && RoomMap(bob) == 0; }));
  EXPECT_FALSE(SessionFlags::Of(alice.E()).isRandom);
  EXPECT_TRUE(alice.S().CurrentRoom()->IsOpen());
  const std::string stopped = "alice: 게임을 중단했습니다";
  ASSERT_TRUE(room.StepUntil([&] { return ChatLog(bob).ends_with(stopped); }));
  // Longer than a whole countdown, so a line or a scene load left over from the cancelled start
  // would have shown up by now.
  room.StepSeconds(RoomGameManager::COUNTDOWN_SECONDS + 1.0f);
  EXPECT_TRUE(ChatLog(bob).ends_with(stopped)) << "the countdown stopped: " << ChatLog(bob);
  EXPECT_EQ(bob.Scene(), SceneNames::ROOM);
}

// The indices form a ring from 0, the random entry, to the last map: next on the last gives 0, and
// previous on 0 gives the last.
TEST_F(WaitingRoomTest, TheMapArrowsWrapAndRestHalfASecond) {
  Client& alice = Enter("alice", {.map = static_cast<int>(Constants::RacingMaps.size()) - 1});
  Client& bob = Enter("bob");
  const int last = static_cast<int>(Constants::RacingMaps.size()) - 1;
  Click(alice, "MapSelector/NextMap");
  ASSERT_TRUE(room.StepUntil([&] { return RoomMap(bob) == 0; })) << "next on the last map: random";
  EXPECT_EQ(bob.E().Find("RoomCanvas/MapSelector/MapDropdown", true)->GetComponent<engine::Dropdown>()->value, 0);
  Click(alice, "MapSelector/PrevMap");  // within the rest: ignored
  room.Step(2);
  // Had the early press counted, the map would have gone back to the last one.
  EXPECT_EQ(RoomMap(alice), 0);
  room.StepSeconds(RoomGameManager::MAP_ARROW_DELAY);
  Click(alice, "MapSelector/PrevMap");
  ASSERT_TRUE(room.StepUntil([&] { return RoomMap(bob) == last; })) << "previous on random: the last map";

  // Bob is not the master, so both arrows refuse him and the map stays. The wait between the
  // presses keeps the second from being swallowed by the arrows' rest.
  Click(bob, "MapSelector/NextMap");
  room.StepSeconds(RoomGameManager::MAP_ARROW_DELAY);
  Click(bob, "MapSelector/PrevMap");
  room.Step(2);
  EXPECT_EQ(Toasts("wroom_only_master_room"), 1);
  EXPECT_EQ(Toasts("wroom_only_master_map"), 1);
  EXPECT_EQ(RoomMap(alice), last);
}

// The pause must stop the countdown for the others as well, so the cancel is awaited on bob's
// client. Owner 0 means that no member owns the ninja, as actor numbers start at 1.
TEST_F(WaitingRoomTest, TheMasterPausingTheAppCancelsTheStartAndHandsItsNinjaToTheRoom) {
  Client& alice = Enter("alice");
  Client& bob = Enter("bob");
  GetReady(bob);
  room.StepSeconds(RoomGameManager::DELAY);
  Click(alice, "Buttons/ReadyButton");
  ASSERT_TRUE(room.StepUntil([&] { return bob.M().isStarted; }));
  room.Run(alice, [&] { alice.E().SetApplicationPaused(true); });
  ASSERT_TRUE(room.StepUntil([&] { return !bob.M().isStarted; }));
  EXPECT_EQ(alice.M().ninja->networkView()->OwnerActorNr(), 0) << "the room runs it meanwhile";
  room.Run(alice, [&] { alice.E().SetApplicationPaused(false); });
  room.StepSeconds(RoomGameManager::COUNTDOWN_SECONDS + 1.0f);
  EXPECT_EQ(bob.Scene(), SceneNames::ROOM);
  EXPECT_EQ(alice.Scene(), SceneNames::ROOM) << "still in the room: no lobby";
}

// One run of the countdown test: the mode the room is made with and the scene it must lead to. The
// view does not own its text, so the name must outlive the test.
struct ModeCase {
  int mode;
  std::string_view scene;
};

class CountdownTest : public WaitingRoomTest, public ::testing::WithParamInterface<ModeCase> {};

// Waits for the last chat line, compares the full log on each client, and only then waits for the
// scene, so a match that loads too early fails.
TEST_P(CountdownTest, LinesFiveToOneThenEveryMemberLoadsTheMatch) {
  Client& alice = Enter("alice", {.mode = GetParam().mode});
  Client& bob = Enter("bob");
  Client& carol = Enter("carol");
  GetReady(bob);
  GetReady(carol);
  room.StepSeconds(RoomGameManager::DELAY);
  Click(alice, "Buttons/ReadyButton");
  ASSERT_TRUE(room.StepUntil([&] { return ChatLog(carol).find(Countdown(1)) != std::string::npos; }));
  std::string expected;
  // Builds the lines from COUNTDOWN_SECONDS down to 1, with a line break between them but none
  // before the first. Comparing whole logs also catches a repeated, missing or foreign line.
  for (int i = RoomGameManager::COUNTDOWN_SECONDS; i > 0; --i)
    expected += (expected.empty() ? "" : "\n") + Countdown(i);
  for (Client* client : {&alice, &bob, &carol}) {
    EXPECT_EQ(ChatLog(*client), expected) << client->S().NickName();
    EXPECT_EQ(client->Scene(), SceneNames::ROOM) << "one more second after the last line";
  }
  ASSERT_TRUE(room.StepUntil([&] {
    return alice.Scene() == GetParam().scene && bob.Scene() == GetParam().scene && carol.Scene() == GetParam().scene;
  }));
  EXPECT_EQ(RoomMap(bob), 1) << "a chosen map is kept";
}

// The last argument names each case after its mode; GoogleTest needs these names to be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Modes, CountdownTest,
                         ::testing::Values(ModeCase{0, SceneNames::RACING_NORMAL},
                                           ModeCase{1, SceneNames::SURVIVAL_NORMAL}),
                         [](const auto& param) { return std::string(param.param.mode == 0 ? "Racing" : "Survival"); });

}  // namespace
}  // namespace game::testing
