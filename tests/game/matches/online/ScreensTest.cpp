// The match screens as players and watchers see them; saved into $NINJA_SCREEN_SHOTS when it
// names a folder.
#include "tests/game/matches/online/MatchScreens.h"

namespace game::testing {
namespace {

// Matches are driven to chosen moments and drawn from one client's view, with a few text checks
// beside the saved pictures. Shoot steps the room while it draws, so the clocks move on between
// two shots, and a moment has to be reached by a wait just before it is taken. The order of shots
// within a test therefore follows the match.
TEST_F(MatchScreensTest, ASoloRaceOfFourWithAWatcher) {
  Client& alice = Enter("alice");
  Client& bob = Enter("bob");
  Client& carol = Enter("carol");
  Enter("dave");
  Client& erin = Enter("erin", {}, false);
  Load(alice);
  ASSERT_TRUE(room.StepUntil([&] { return alice.Log().Heard("OnInitTimer 3"); }));
  Shoot(alice, "match-countdown.png");
  EXPECT_EQ(alice.Text("Message"), "<size=100>게임 시작</size>\n<size=200>3</size>");
  ASSERT_TRUE(room.StepUntil([&] { return alice.M().IsGameStarted(); }));
  ASSERT_TRUE(room.StepUntil([&] { return alice.Log().Heard("OnGameTimer 179"); }));
  Shoot(alice, "match-race.png");
  EXPECT_EQ(Ninjas(alice), (std::vector<std::string>{"alice", "bob", "carol", "dave"}));
  Shoot(erin, "match-spectate-tracing.png");
  // The first picture of erin shows the mode she starts in; the switch has to come after it.
  room.Run(erin, [&] { erin.M().spectatorHelper->SetFreeMode(); });
  Shoot(erin, "match-spectate-free.png");
  ShowExit(bob);
  Shoot(bob, "match-exit-dodge.png");
  HideExit(bob);
  // The exit window is shot on both sides of this finish, because its question changes with it.
  Finish(bob);
  ShowExit(bob);
  Shoot(bob, "match-exit-reward.png");
  HideExit(bob);
  Finish(alice);
  // Carol is the third of four to finish, which decides the match and leaves dave last.
  Finish(carol);
  ASSERT_TRUE(room.StepUntil([&] { return bob.M().gameState == State::End; }));
  Shoot(bob, "match-end-rank.png");
  EXPECT_EQ(bob.Text("EndWindow/Background/Title"), "1등");
  EXPECT_EQ(bob.Text("Panel/EndPlayersText"), "1. bob   2. alice   3. carol   ");
}

TEST_F(MatchScreensTest, TeamWinAndDefeat) {
  Client& alice = Enter("alice", {.team = true}, true, PlayerHelper::RED_TEAM);
  Client& bob = Enter("bob", {}, true, PlayerHelper::BLUE_TEAM);
  Enter("carol", {}, true, PlayerHelper::BLUE_TEAM);
  StartRace(alice);
  // One finish gives both pictures: bob's side wins by it and alice's loses.
  Finish(bob);
  ASSERT_TRUE(room.StepUntil([&] { return alice.M().gameState == State::End; }));
  Shoot(bob, "match-end-win.png");
  Shoot(alice, "match-end-defeat.png");
}

TEST_F(MatchScreensTest, Draw) {
  Client& alice = Enter("alice");
  StartRace(alice);
  Finish(alice);
  Shoot(alice, "match-end-draw.png");
  EXPECT_EQ(alice.Text("EndWindow/Background/Title"), "무승부");
}

TEST_F(MatchScreensTest, TimeOut) {
  Client& alice = Enter("alice");
  Enter("bob");
  StartRace(alice);
  // The limit covers the whole play time and three seconds more.
  ASSERT_TRUE(room.StepUntil([&] { return alice.Log().Heard("TimeOut"); },
                             test_support::ClientRoom::Frames(RacingNormalManager::RACING_PLAY_TIME + 3.0f)));
  Shoot(alice, "match-time-out.png");
}

TEST_F(MatchScreensTest, RankedEnd) {
  Client& alice = Enter("alice", {.ranked = true});
  Client& bob = Enter("bob");
  StartRace(alice, SceneNames::RACING_RANK);
  Finish(alice);
  // Waits on the loser's client, whose result has to arrive over the room.
  ASSERT_TRUE(room.StepUntil([&] { return bob.M().gameState == State::End; }));
  Shoot(alice, "ranked-end-win.png");
  Shoot(bob, "ranked-end-defeat.png");
}

}  // namespace
}  // namespace game::testing
