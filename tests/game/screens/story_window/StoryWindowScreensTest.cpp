#include <gtest/gtest.h>

#include "tests/game/screens/story_window/StoryWindowFixture.h"

namespace game::testing {
namespace {

// The story window drawn offscreen on the game's default 540 x 1110 window. The pictures are
// saved into $NINJA_SCREEN_SHOTS when it names a folder.
using StoryWindowScreensTest = StoryWindowTest;

TEST_F(StoryWindowScreensTest, AStageWithRecordsAndALockedStage) {
  AddPlayers("stage4", 2, -9000, 500);
  SignUp("닌자마스터");
  Draw();  // from here on (the sign-up toast is not in the picture)
  server->GetStore().UpdateStatistics(Account().Id(), {{"stage4", -10250}});
  Account().SetStage(3);
  OpenOn(4);
  Step(10);  // the story scrolls to its top
  Save("story-window.png");
  // The panel (1320 x 2300 units, 0.375 pixels each) stands in the middle of the screen.
  EXPECT_TRUE(PanelAt(WIDTH / 2, HEIGHT / 2 - 420));
  EXPECT_FALSE(PanelAt(WIDTH / 2, HEIGHT / 2 - 440));
  EXPECT_FALSE(ShownAt(Panel("NeedClearText")));

  Account().SetStage(0);
  story->Show(6);  // the longest title
  WaitForPage();
  Step(10);
  Save("story-window-locked.png");
  EXPECT_TRUE(ShownAt(Panel("NeedClearText")));
  EXPECT_TRUE(ShownAt(Panel("MyBestText")));
}

}  // namespace
}  // namespace game::testing
