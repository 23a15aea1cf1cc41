#include <gtest/gtest.h>

#include "game/screens/main/MainScreenContent.h"
#include "game/single_player/StoryGameManager.h"
#include "game/single_player/TutorialContent.h"
#include "tests/game/ads/AdManagerFixture.h"

// The interstitial takes the input while it shows: nothing pressed on it, nor the press on its
// "X", reaches the scene behind it.
namespace game::testing {
namespace {

class InterstitialInputTest : public AdManagerTest {
 protected:
  void Press(engine::Key key) {
    Hold(key, true);
    Step(3);
    Hold(key, false);
    Step(1);
  }
};

TEST_F(InterstitialInputTest, NeitherAKeyNorATouchBehindItStartsTheStage) {
  SignUp("player");
  WaitForLoads();
  // Leaving the third stage scene shows the interstitial over the next stage's start window.
  StoryGameManager* stage = nullptr;
  for (int entered = 0; entered <= StoryGameManager::INTERSTITIAL_EVERY; ++entered) stage = Enter(1);
  ASSERT_NE(stage, nullptr);
  ASSERT_TRUE(Shown(E(), "Interstitial"));
  ASSERT_TRUE(stage->startWindow->ActiveSelf());

  Press(engine::Key::Space);
  Tap();  // on the ad, over the middle of the screen
  EXPECT_TRUE(stage->startWindow->ActiveSelf()) << "the stage started behind the ad";
  EXPECT_FALSE(stage->isPlaying);
  EXPECT_EQ(E().GetClock().timeScale, 0.0f);

  TapOn("Interstitial/Close");
  EXPECT_FALSE(Shown(E(), "Interstitial"));
  Step(30);
  EXPECT_TRUE(stage->startWindow->ActiveSelf()) << "the press on the X started the stage";
  EXPECT_EQ(stage->timer, 0.0f);

  Press(engine::Key::Space);
  EXPECT_FALSE(stage->startWindow->ActiveSelf()) << "with the ad gone the start window takes its press";
  EXPECT_TRUE(stage->isPlaying);
}

// The real main screen, whose escape key asks whether to quit.
class InterstitialOverMainScreenTest : public InterstitialInputTest {
 protected:
  void SetUp() override {
    InterstitialInputTest::SetUp();
    if (HasFatalFailure()) return;
    InstallTutorial(E());
    InstallScreens(E());
  }
  bool QuitAsked() {
    engine::GameObject* window = E().Find("MainCanvas/ExitWindow", true);
    return window != nullptr && window->ActiveInHierarchy();
  }
};

TEST_F(InterstitialOverMainScreenTest, EscapeBehindItDoesNotAskToQuit) {
  SignUp("player");
  ASSERT_TRUE(E().LoadScene(SceneNames::MAIN));
  Step(2);
  WaitForLoads();
  Ads().ShowInterstitial();
  Step();
  ASSERT_TRUE(Shown(E(), "Interstitial"));

  Press(engine::Key::Escape);
  EXPECT_FALSE(QuitAsked()) << "escape behind the ad opened the quit question";
  // Escape held while the ad closes stays the ad's.
  Hold(engine::Key::Escape, true);
  Step(1);
  TapOn("Interstitial/Close");
  Step(5);
  Hold(engine::Key::Escape, false);
  Step(1);
  EXPECT_FALSE(QuitAsked());

  Press(engine::Key::Escape);
  EXPECT_TRUE(QuitAsked()) << "with the ad gone escape asks again";
}

}  // namespace
}  // namespace game::testing
