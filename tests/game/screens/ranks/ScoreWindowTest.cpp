/*
 * Checks the tiers of the score board twice: first the bare rule from position and account id to
 * medal and name, then the rows of a window filled from the backend. The second part needs 101
 * players, since the last tier begins at position 100.
 */
#include <gtest/gtest.h>

#include "game/core/Deployment.h"
#include "game/screens/ranks/ScoreWindow.h"
#include "platform/localization/Localization.h"
#include "tests/game/screens/ranks/ScreenFixture.h"

namespace game::testing {
namespace {

using screens::Medal;
using screens::RankRows;

TEST(ScoreWindowTiers, ByPositionAndTheUnrankedAccount) {
  const std::string& unranked = Deployment::Values().unrankedPlayerId;
  ASSERT_FALSE(unranked.empty());
  struct Case {
    int position;
    std::string id;
    Medal medal;
    std::string_view tier;
  };
  // Positions count from zero, and the cases sit on both sides of the tier bounds. The unranked
  // account differs from others only from position 100 on: at 99 it still gets Steel like anyone
  // else.
  const Case cases[] = {
      {0, "A", Medal::Crown, "신화"},       {1, "A", Medal::Gold, "전설"},     {3, "A", Medal::Gold, "전설"},
      {4, "A", Medal::Silver, "최상급"},    {9, "A", Medal::Silver, "최상급"}, {10, "A", Medal::Bronze, "상급"},
      {29, "A", Medal::Bronze, "상급"},     {30, "A", Medal::Steel, "중급"},   {99, "A", Medal::Steel, "중급"},
      {100, "A", Medal::None, "초급"},      {250, "A", Medal::None, "초급"},   {100, unranked, Medal::None, "등급외"},
      {99, unranked, Medal::Steel, "중급"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    const ScoreWindow::Tier tier = ScoreWindow::TierAt(c.position, c.id);
    EXPECT_EQ(tier.medal, c.medal);
    EXPECT_EQ(platform::Localization::Get(tier.name), c.tier);
  }
}

using ScoreWindowTest = ScreenTest;

TEST_F(ScoreWindowTest, EveryRowCarriesTheTierOfItsPosition) {
  AddPlayers("rank", 101, 3000, 1, "tier");
  SignUp("viewer");
  ScoreWindow* window = ScoreWindow::Build(*canvas);
  window->Show("rank");
  ASSERT_TRUE(StepUntil([&] { return window->IsShown(); }));
  auto& list = *At("Canvas/ScoreWindow/Background/Scroll")->GetComponent<engine::ScrollRect>();
  // Show brings the first twenty rows. The five further pages bring 20, 20, 20, 20 and 1, which
  // makes 101.
  for (int page = 2; page <= 6; ++page) {
    list.SetVerticalNormalizedPosition(0.0f);
    ASSERT_TRUE(StepUntil([&] { return !Backend()->IsLoading(); })) << page;
  }
  ASSERT_EQ(RankRows::Count(*window->Content), 101);
  // The return type is spelled out because a lambda would otherwise return the object by value.
  auto row = [&](int index) -> engine::GameObject& {
    return window->Content->transform().Children().at(static_cast<std::size_t>(index))->gameObject();
  };
  auto cell = [&](int index, const char* name) {
    return row(index).transform().Find(name)->gameObject().GetComponent<engine::Text>()->text;
  };
  // The last position of each tier, followed by 100, the first without a medal.
  const std::pair<int, const char*> tiers[] = {{0, "신화"},  {3, "전설"},  {9, "최상급"},
                                               {29, "상급"}, {99, "중급"}, {100, "초급"}};
  for (const auto& [position, tier] : tiers) {
    SCOPED_TRACE(position);
    EXPECT_EQ(cell(position, "Tier"), tier);
    EXPECT_EQ(cell(position, "Rank"), std::to_string(position + 1));
    EXPECT_EQ(cell(position, "Record"), std::to_string(3000 - position)) << "the rating itself";
    // Here medals go down to the hundredth place, while the stage leaderboard gives them to the
    // first ten only.
    EXPECT_EQ(RankRows::MedalOf(row(position))->gameObject().ActiveSelf(), position < 100);
  }
}

}  // namespace
}  // namespace game::testing
