/*
 * Exercises records, experience and rating leaderboards from the report of a value to the rows
 * read back. Tests write other players' statistics straight into the server's store, then compare
 * what the manager loads with positions worked out by hand. Positions count from zero, and a stage
 * board also holds a sentinel row with the slowest time, which affects row counts and clear
 * counts. Signed-out reads call nothing back, so those tests let frames pass and check that
 * nothing happened.
 */
#include <gtest/gtest.h>

#include "game/backend/BackendMessages.h"
#include "game/core/UIHelper.h"
#include "tests/game/backend/BackendManagerFixture.h"

namespace game::testing {
namespace {

namespace msg = backend_messages;

using RecordsFlowTest = BackendManagerTest;

TEST_F(RecordsFlowTest, AReportedTimeComesBackAsTheRecordASecondLater) {
  SignUp("runner");
  ASSERT_TRUE(StepUntil([&] { return manager->WorldBests().count("stage1") == 1; }));
  // Nobody has cleared it: the only row is the sentinel's, the slowest possible time.
  ASSERT_EQ(manager->WorldBests().at("stage1").size(), 1u);
  // The lowest 32-bit value decodes to about 2,147,484 s, which is above this bound. A personal
  // best of 0 means there is none yet.
  EXPECT_GT(manager->WorldBest(), 2'000'000.0f);
  EXPECT_EQ(manager->MyBest(), 0.0f);
  // 0.2505 s is stored as -250, so both bests are expected to read back as 0.25 s.
  manager->ReportScore(1, 0.2505f);
  ASSERT_TRUE(StepUntil([&] { return Toasted(Localized(msg::WORLD_RECORD)); }));
  // The frame count is noted once the toast is seen. The new record may appear only 60 or more
  // frames later, so a reload straight after the report would fail here.
  const std::int64_t shownAt = harness->GetEngine().GetClock().frameCount;
  ASSERT_TRUE(StepUntil([&] { return manager->MyBests().count("stage1") == 1; }));
  EXPECT_GE(harness->GetEngine().GetClock().frameCount - shownAt, 60) << "a second of frames";
  // The world rows are waited for separately: the player's own record being in does not show that
  // they have been refreshed.
  ASSERT_TRUE(StepUntil([&] { return manager->WorldBests().at("stage1").size() == 2; }));
  EXPECT_FLOAT_EQ(manager->MyBest(), 0.25f);
  EXPECT_FLOAT_EQ(manager->WorldBest(), 0.25f);
  const auto& world = manager->WorldBests().at("stage1");
  ASSERT_EQ(world.size(), 2u);
  EXPECT_EQ(world[0].DisplayName, "runner");
  EXPECT_EQ(world[0].Rank, 0);
  EXPECT_EQ(world[1].Id, UIHelper::END_PLAYER_ID());
  EXPECT_GT(CountOf(GameEvent::MY_BEST_LOADED), 0u);

  // The same time again is a personal record only.
  platform::Toast::ClearHistory();
  // 0.25 s encodes to the same -250, which ties the world record instead of beating it.
  manager->ReportScore(1, 0.25f);
  ASSERT_TRUE(StepUntil([&] { return Toasted(Localized(msg::PERSONAL_RECORD)); }));
}

TEST_F(RecordsFlowTest, ClearCountsComeFromTheSentinelsPosition) {
  bool called = false;
  manager->GetClearPlayers(
      "stage5", [&](std::int32_t) { called = true; }, [&] { called = true; });
  Settle();
  EXPECT_FALSE(called) << "signed out: no callback";

  SignUp("counter");
  // Zero is a valid count, so an optional is needed to tell "nobody" from "no answer yet".
  std::optional<std::int32_t> count;
  manager->GetClearPlayers("stage5", [&](std::int32_t n) { count = n; }, {});
  ASSERT_TRUE(StepUntil([&] { return count.has_value(); }));
  EXPECT_EQ(*count, 0);
  // Two players with times of 9 s and 8 s rank above the sentinel and push it from position 0 to
  // position 2, which is the clear count.
  server->GetStore().UpdateStatistics(server->NewPlayer("a").first, {{"stage5", -9000}});
  server->GetStore().UpdateStatistics(server->NewPlayer("b").first, {{"stage5", -8000}});
  count.reset();
  manager->GetClearPlayers("stage5", [&](std::int32_t n) { count = n; }, {});
  ASSERT_TRUE(StepUntil([&] { return count.has_value(); }));
  EXPECT_EQ(*count, 2);
}

TEST_F(RecordsFlowTest, ExperienceIsAddedOnTheServer) {
  SignUp("learner");
  // Experience earned elsewhere (another device) that this client has not read.
  server->GetStore().UpdateStatistics(manager->Id(), {{"exp", 900}});
  manager->UpdateEXP(100);
  ASSERT_TRUE(StepUntil([&] { return manager->EXP() != 0; }));
  // 900 on the server plus 100 gives 1000. A total built from what this client had read would miss
  // the 900.
  EXPECT_EQ(manager->EXP(), 1000);
  EXPECT_EQ(manager->Level(), 5);
}

TEST_F(RecordsFlowTest, RatingLeaderboardsAndPaging) {
  // The ratings run from 2000 down to 1952 in steps of 2. The player's odd 1991 falls between 1992
  // and 1990, so no tie can blur the expected positions.
  for (int i = 0; i < 25; ++i) {
    server->GetStore().UpdateStatistics(server->NewPlayer("p" + std::to_string(i)).first, {{"rank", 2000 - 2 * i}});
  }
  SignUp("rated");
  server->GetStore().UpdateStatistics(manager->Id(), {{"rank", 1991}});

  std::vector<LeaderboardData> mine, total, world, around, page;
  manager->GetMyRankLeaderboard([&](const auto& rows) { mine = rows; });
  manager->GetTotalRankLeaderboard(5, [&](const auto& rows) { total = rows; });
  manager->GetWorldMultiRank([&](const auto& rows) { world = rows; }, {});
  manager->GetMyMultiRank([&](const auto& rows) { around = rows; }, {});
  ASSERT_TRUE(StepUntil([&] { return !mine.empty() && !total.empty() && !world.empty() && !around.empty(); }));
  ASSERT_EQ(mine.size(), 1u);
  EXPECT_EQ(mine[0].Id, manager->Id());
  EXPECT_EQ(mine[0].Rank, 5);  // 2000, 1998, ..., 1992 are above
  // Rating rows go through the same decoding as times, so 1991 appears as -1.991.
  EXPECT_FLOAT_EQ(mine[0].Record, -1.991f);
  // The argument 5 is the first position, not a row count: ten rows come back, starting at
  // position 5. The player's own surroundings are five rows with the player in the middle.
  EXPECT_EQ(total.size(), 10u);
  EXPECT_EQ(total[0].Rank, 5);
  EXPECT_EQ(world.size(), 3u);
  EXPECT_EQ(around.size(), 5u);
  EXPECT_EQ(around[2].Id, manager->Id());

  manager->SetIsLoading(true);
  // A page requested while busy is dropped, not queued, unlike the silver changes.
  manager->MoreScores("rank", 0, [&](const auto& rows) { page = rows; });
  Settle();
  EXPECT_TRUE(page.empty()) << "a page is not asked for while busy";
  manager->SetIsLoading(false);
  manager->MoreScores("rank", 20, [&](const auto& rows) { page = rows; });
  // The busy flag is set within the call and cleared by the time the page has arrived.
  EXPECT_TRUE(manager->IsLoading());
  ASSERT_TRUE(StepUntil([&] { return !page.empty(); }));
  EXPECT_FALSE(manager->IsLoading());
  // 25 players and the signed-in one make 26 rows, so positions 20 to 25 remain.
  EXPECT_EQ(page.size(), 6u);
  EXPECT_EQ(page[0].Rank, 20);
}

TEST_F(RecordsFlowTest, TheRatingRowsOfASignedOutPlayerAreNotLoaded) {
  bool called = false;
  // Both callbacks set the same flag: signed out, neither success nor failure may be reported.
  manager->GetWorldMultiRank([&](const auto&) { called = true; }, [&] { called = true; });
  manager->GetMyMultiRank([&](const auto&) { called = true; }, [&] { called = true; });
  manager->GetMyBest(1);
  manager->GetWorldBests(1);
  Settle();
  EXPECT_FALSE(called);
  EXPECT_TRUE(manager->MyBests().empty());
  EXPECT_TRUE(manager->WorldBests().empty());
  EXPECT_EQ(manager->MyBest(), 0.0f);
}

TEST_F(RecordsFlowTest, ARefusedRecordShowsItsReason) {
  SignUp("refused");
  manager->ReportScore(99, 1.0f);  // no such stage statistic
  ASSERT_TRUE(StepUntil([&] { return Toasted(Localized(msg::RECORD_UNKNOWN)); }));
  manager->Logout();
  // Reporting while signed out still gives a toast, though the reads stay silent.
  manager->ReportScore(1, 1.0f);
  ASSERT_TRUE(StepUntil([&] { return Toasted(Localized(msg::RECORD_ACCOUNT_NOT_FOUND)); }));
}

TEST_F(RecordsFlowTest, TheSelectedStageDecidesWhichRecordsAreShown) {
  int stage = 2;
  // Set before signing up, because the records loaded then are those of the selected stage. The
  // setter is static, and TearDown clears it for the next test.
  BackendManager::SetSelectedStage([&] { return stage; });
  SignUp("selector");
  ASSERT_TRUE(StepUntil([&] { return manager->WorldBests().count("stage2") == 1; }));
  EXPECT_EQ(manager->WorldBests().count("stage1"), 0u);
  manager->ReportScore(2, 4.5f);
  ASSERT_TRUE(StepUntil([&] { return manager->MyBest() != 0.0f; }));
  EXPECT_FLOAT_EQ(manager->MyBest(), 4.5f);
  // MyBest asks for the stage at each call, so changing the variable is enough; stage 3 has no
  // record and gives 0.
  stage = 3;
  EXPECT_EQ(manager->MyBest(), 0.0f);
}

}  // namespace
}  // namespace game::testing
