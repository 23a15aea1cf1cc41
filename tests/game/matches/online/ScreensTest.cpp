// The match screens as players and watchers see them; saved into $NINJA_SCREEN_SHOTS when it
// names a folder.
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "tests/game/matches/online/MatchFixture.h"
#include "tests/support/Screenshots.h"

namespace game::testing {
namespace {

class MatchScreensTest : public MatchTest {
 protected:
  // Draws `client`'s next frames and saves the last one as `name`.
  void Shoot(Client& client, const char* name) {
    if (drawn_ != nullptr) drawn_->OwnedModule<engine::RenderModule>().SetTarget(nullptr);
    renderer_ = std::make_unique<engine::Renderer>(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
    drawn_ = &client.E();
    // The main camera is the one enabled last, whichever client's it is: make it this one's.
    auto* camera = client.E().Find("Main Camera")->GetComponent<engine::Camera>();
    camera->SetEnabled(false);
    camera->SetEnabled(true);
    client.E().OwnedModule<engine::RenderModule>().SetTarget(renderer_.get());
    room.Step(3);
    test_support::SaveScreenshot(*renderer_, name);
  }
  void ShowExit(Client& client) {
    room.Run(client, [&client] { client.M().ShowExitWindow(); });
  }
  void HideExit(Client& client) {
    room.Run(client, [&client] { client.M().HideExitWindow(); });
  }
  void TearDown() override {
    if (drawn_ != nullptr) drawn_->OwnedModule<engine::RenderModule>().SetTarget(nullptr);
  }

 private:
  std::unique_ptr<engine::Renderer> renderer_;
  engine::Engine* drawn_ = nullptr;
};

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
  room.Run(erin, [&] { erin.M().spectatorHelper->SetFreeMode(); });
  Shoot(erin, "match-spectate-free.png");
  ShowExit(bob);
  Shoot(bob, "match-exit-dodge.png");
  HideExit(bob);
  Finish(bob);
  ShowExit(bob);
  Shoot(bob, "match-exit-reward.png");
  HideExit(bob);
  Finish(alice);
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
  ASSERT_TRUE(room.StepUntil([&] { return alice.Log().Heard("TimeOut"); },
                             test_support::ClientRoom::Frames(RacingNormalManager::RACING_PLAY_TIME + 3.0f)));
  Shoot(alice, "match-time-out.png");
}

TEST_F(MatchScreensTest, RankedEnd) {
  Client& alice = Enter("alice", {.ranked = true});
  Client& bob = Enter("bob");
  StartRace(alice, SceneNames::RACING_RANK);
  Finish(alice);
  ASSERT_TRUE(room.StepUntil([&] { return bob.M().gameState == State::End; }));
  Shoot(alice, "ranked-end-win.png");
  Shoot(bob, "ranked-end-defeat.png");
}

}  // namespace
}  // namespace game::testing
