/*
 * Fills a test backend with players' times, opens pages of the story window and checks what each
 * page shows: the world list, the player's own row, the clear count and the texts that stand in
 * for missing data. Each test signs a player up and sets the account's stage before opening a
 * page, then reads the panel once the loads are done. The last test takes the backend away first,
 * to see the failure messages instead.
 */
#include <gtest/gtest.h>

#include "game/backend/BackendMessages.h"
#include "tests/game/screens/story_window/StoryWindowFixture.h"

namespace game::testing {
namespace {

using StoryWindowRecordsTest = StoryWindowTest;

TEST_F(StoryWindowRecordsTest, AStageNobodyClearedShowsNoRowsAndNoLoadingText) {
  SignUp("first");
  Account().SetStage(1);
  OpenOn(2);
  // The account keeps one row even for a stage nobody cleared. The window has to leave it out of
  // both the list and the clear count, which is why the next checks expect 0 although the size
  // here is 1.
  ASSERT_EQ(Account().WorldBests().at("stage2").size(), 1u) << "only the sentinel's row";
  EXPECT_EQ(WorldRows(), 0);
  EXPECT_FALSE(ShownAt(Panel("LoadingText")));
  EXPECT_EQ(TextAt(Panel("ClearPlayersText")), "클리어: 0 명");
  EXPECT_EQ(MyRows(), 0);
  EXPECT_TRUE(ShownAt(Panel("MyBestText")));
  EXPECT_EQ(TextAt(Panel("MyBestText")), "기록이 없습니다");
}

TEST_F(StoryWindowRecordsTest, ThePageShowsTheStagesOwnRecordsOnly) {
  AddPlayers("stage2", 2, -9000, 500);
  SignUp("third");
  // Times are stored negated, so a greater value is a faster run: -9000 reads "9.00", -9500 reads
  // "9.50" and this -10250 reads "10.25", which puts the player third.
  server->GetStore().UpdateStatistics(Account().Id(), {{"stage2", -10250}});
  Account().SetStage(5);
  OpenOn(2);
  ASSERT_EQ(WorldRows(), 3);
  EXPECT_EQ(Cell(*story->WorldBest, 0, "Name"), "ninja00");
  EXPECT_EQ(Cell(*story->WorldBest, 0, "Record"), "9.00");
  EXPECT_EQ(Cell(*story->WorldBest, 1, "Record"), "9.50");
  EXPECT_EQ(Cell(*story->WorldBest, 2, "Name"), "third");
  EXPECT_EQ(Cell(*story->WorldBest, 2, "Rank"), "3");
  // The player's own time, which came before the world list.
  ASSERT_EQ(MyRows(), 1);
  EXPECT_EQ(Cell(*story->MyBest, 0, "Rank"), "3");
  EXPECT_EQ(Cell(*story->MyBest, 0, "Record"), "10.25");
  EXPECT_FALSE(ShownAt(Panel("MyBestText")));
  EXPECT_EQ(TextAt(Panel("ClearPlayersText")), "클리어: 3 명");

  // The next stage has nobody's times: nothing of stage 2 stays on its page.
  Press(Panel("Next"));
  // One frame only: the old own record must go at once, before the new page's loads have finished.
  Step(1);
  EXPECT_EQ(MyRows(), 0);
  EXPECT_TRUE(ShownAt(Panel("MyBestText")));
  WaitForPage();
  EXPECT_EQ(WorldRows(), 0);
  EXPECT_EQ(TextAt(Panel("ClearPlayersText")), "클리어: 0 명");

  // Back again: what was fetched is shown at once.
  Press(Panel("Prev"));
  Step(1);
  EXPECT_EQ(WorldRows(), 3);
  EXPECT_EQ(MyRows(), 1);
  EXPECT_EQ(TextAt(Panel("ClearPlayersText")), "클리어: 3 명");
}

TEST_F(StoryWindowRecordsTest, TheRankButtonOpensTheStagesLeaderboard) {
  AddPlayers("stage2", 4, -9000, 500);
  SignUp("looker");
  Account().SetStage(1);
  OpenOn(2);
  Press(Panel("Rank"));
  ASSERT_TRUE(StepUntil([&] { return story->StoryTierWindow->IsShown(); }));
  EXPECT_EQ(story->StoryTierWindow->statName, "stage2");
  EXPECT_EQ(story->StoryTierWindow->leaderboards.size(), 4u);
}

TEST_F(StoryWindowRecordsTest, FailedLoadsSayWhyAndTheLoadingTextStays) {
  SignUp("offline");
  Account().SetStage(5);
  server.reset();  // the backend goes away
  story->Show(4);
  ASSERT_TRUE(StepUntil([&] { return Toasted(Localized(StoryWindow::CLEAR_COUNT_FAILED)); }));
  ASSERT_TRUE(StepUntil([&] { return Toasted(Localized(backend_messages::LEADERBOARD_FAILED)); }));
  EXPECT_EQ(TextAt(Panel("ClearPlayersText")), "클리어: 0 명");
  EXPECT_TRUE(ShownAt(Panel("LoadingText")));
  EXPECT_EQ(WorldRows(), 0);
  // A failed count leaves no entry, although the text above reads 0; a stored 0 could not be told
  // from a stage that nobody cleared.
  EXPECT_EQ(story->clearPlayers.count("stage4"), 0u) << "asked for again on the next visit";
}

}  // namespace
}  // namespace game::testing
