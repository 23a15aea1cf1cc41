#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/screens/ranks/RankTierWindow.h"
#include "game/screens/ranks/ScoreWindow.h"
#include "tests/game/screens/ranks/ScreenFixture.h"

namespace game::testing {
namespace {

// The rank windows drawn offscreen on the game's default 540 x 1110 window, saved into
// $NINJA_SCREEN_SHOTS when it names a folder. Every part the windows look for is in their
// templates: no error line.
using RankScreensTest = ScreenTest;

TEST_F(RankScreensTest, AStageLeaderboardAndTheScoreBoard) {
  AddPlayers("stage4", 25, -12340, 37, "닌자");
  AddPlayers("rank", 25, 2400, 13, "무사");
  SignUp("구경꾼");
  Draw();  // from here on (the sign-up toast is not in the picture)

  RankTierWindow* stage = RankTierWindow::Build(*canvas);
  stage->Show("stage4");
  ASSERT_TRUE(StepUntil([&] { return stage->IsShown(); }));
  Step(2);
  Save("rank-stage.png");
  EXPECT_TRUE(PanelAt(WIDTH / 2, HEIGHT / 2 - 460)) << "the panel is 2500 units high";
  stage->Hide();

  ScoreWindow* score = ScoreWindow::Build(*canvas);
  score->Show("rank");
  ASSERT_TRUE(StepUntil([&] { return score->IsShown(); }));
  Step(2);
  Save("rank-rating.png");
  EXPECT_TRUE(PanelAt(WIDTH / 2, HEIGHT / 2 - 460));
  EXPECT_EQ(UnexpectedErrors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace game::testing
