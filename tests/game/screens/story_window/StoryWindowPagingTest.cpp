/*
 * Pages the story window with its buttons and with swipes, and checks when a stage can be shown,
 * started or refused. The current stage is read through the static StoryWindow::mapCode(), so a
 * refused press shows as a toast with the code unchanged. A new scene becomes active only some
 * frames after the press, so tests step before reading its name.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "platform/localization/Localization.h"
#include "tests/game/screens/story_window/StoryWindowFixture.h"

namespace game::testing {
namespace {

using StoryWindowPagingTest = StoryWindowTest;

TEST_F(StoryWindowPagingTest, PagesStayInTheSeasonAndWrapAround) {
  SignUp("pager");
  // Seven cleared stages open stage 8, the last of season 1, from which Next has to wrap.
  Account().SetStage(7);
  OpenOn(8);
  EXPECT_EQ(TextAt(Panel("Title")), "8. 우수에 젖은 숲");
  Press(Panel("Next"));
  EXPECT_EQ(StoryWindow::mapCode(), 1) << "stage 8 is followed by stage 1 of the same season, not 9";
  EXPECT_EQ(TextAt(Panel("Title")), "1. 낯선 바위절벽");
  EXPECT_EQ(TextAt(Panel("StoryScroll/Viewport/Content/Story")), platform::Localization::Get("story1-1"));
  Press(Panel("Prev"));
  EXPECT_EQ(StoryWindow::mapCode(), 8);
  EXPECT_EQ(StoryWindow::mapDisplayCode(), "1-8");
}

TEST_F(StoryWindowPagingTest, WithThreeStagesClearedStageFourOpensAndStartsAndStageFiveDoesNeither) {
  SignUp("climber");
  Account().SetStage(3);
  OpenOn(3);
  Press(Panel("Next"));
  EXPECT_EQ(StoryWindow::mapCode(), 4);
  EXPECT_FALSE(ShownAt(Panel("NeedClearText")));
  platform::Toast::ClearHistory();
  Press(Panel("Next"));
  EXPECT_TRUE(Toasted(Localized(StoryWindow::CLEAR_PREVIOUS_FIRST)));
  EXPECT_EQ(StoryWindow::mapCode(), 4) << "the page stays";

  // Stage 5 shown all the same (as the window was left on it) cannot be started.
  story->Show(5);
  // Show accepts a locked stage and marks it with this text; the refusal comes from Start.
  EXPECT_TRUE(ShownAt(Panel("NeedClearText")));
  Press(Panel("Start"));
  EXPECT_TRUE(Toasted(Localized(StoryWindow::COMPLETE_PREVIOUS_FIRST)));
  Step(2);
  EXPECT_EQ(E().ActiveSceneName(), SceneNames::MAIN);

  story->Show(4);
  Press(Panel("Start"));
  // The flag is set by the press itself while the scene changes only in later frames. Prev is
  // pressed in that gap.
  EXPECT_TRUE(story->isLoadingScene);
  Press(Panel("Prev"));
  EXPECT_EQ(StoryWindow::mapCode(), 4) << "no paging once the stage is loading";
  Step(2);
  EXPECT_EQ(E().ActiveSceneName(), SceneNames::STORY_GAME);
  ASSERT_NE(Manager(), nullptr);
  EXPECT_EQ(Manager()->mapCode, 4);
}

TEST_F(StoryWindowPagingTest, BeyondStageFourteenIsInPreparationOrLocked) {
  struct Case {
    int cleared;
    std::string_view message;
  };
  // With 14 cleared, stage 15 would be next and is announced as in preparation. With 13, stage 14
  // is itself uncleared, so the player is told to clear it first.
  const Case cases[] = {{14, StoryWindow::IN_PREPARATION}, {13, StoryWindow::CLEAR_PREVIOUS_FIRST}};
  SignUp("finisher");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cleared);
    Account().SetStage(c.cleared);
    story->Show(14);
    platform::Toast::ClearHistory();
    Press(Panel("Next"));
    EXPECT_TRUE(Toasted(Localized(c.message)));
    EXPECT_EQ(StoryWindow::mapCode(), 14);
    EXPECT_EQ(TextAt(Panel("Title")), "14. 전광석화");
  }
}

TEST_F(StoryWindowPagingTest, SwipesPageLikeTheButtons) {
  SignUp("swiper");
  Account().SetStage(5);
  OpenOn(3);
  // Swipes are given as fractions of the screen, so they cover the same share of it at any size.
  const float width = static_cast<float>(engine::Screen::Width()),
              height = static_cast<float>(engine::Screen::Height());
  auto swipe = [&](float fromX, float toX) {
    // Press and release go into separate frames, so the window meets the finger down before it
    // meets it lifted.
    E().Input().QueuePointer(0, engine::TouchPhase::Began, {fromX * width, 0.45f * height});
    Step(1);
    E().Input().QueuePointer(0, engine::TouchPhase::Ended, {toX * width, 0.45f * height});
    Step(1);
  };
  swipe(0.8f, 0.3f);
  EXPECT_EQ(StoryWindow::mapCode(), 4) << "a swipe to the left shows the next stage";
  swipe(0.2f, 0.7f);
  // Two swipes to the right lead from 4 through 3 to 2.
  swipe(0.2f, 0.7f);
  EXPECT_EQ(StoryWindow::mapCode(), 2) << "a swipe to the right shows the one before";
  Press(Panel("Close"));
  swipe(0.8f, 0.3f);
  EXPECT_EQ(StoryWindow::mapCode(), 2) << "a closed window does not page";
}

TEST_F(StoryWindowPagingTest, TrainingLoadsTheTrainingScene) {
  SignUp("trainee");
  OpenOn(1);
  Press(Panel("Training"));
  Step(2);
  EXPECT_EQ(E().ActiveSceneName(), SceneNames::TRAINING);
}

TEST_F(StoryWindowPagingTest, SignedOutTheWindowStaysClosed) {
  // The test does not sign up. It waits for NEW_USER first, and Show must still refuse after it.
  ASSERT_TRUE(StepUntil([&] { return CountOf(GameEvent::NEW_USER) > 0; }));
  story->Show(1);
  EXPECT_TRUE(Toasted(Localized(StoryWindow::SIGNING_IN)));
  EXPECT_FALSE(story->IsShown());
}

}  // namespace
}  // namespace game::testing
