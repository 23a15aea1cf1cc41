/*
 * Builds one row from each of the two row templates, fills it with the same player and reads the
 * cells back by name. The two should differ only in the Tier cell, which the score board's
 * template has and the other lacks.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/screens/ranks/RankRows.h"
#include "tests/game/screens/ranks/ScreenFixture.h"

namespace game::testing {
namespace {

using screens::RankRows;
using RankRowsTest = ScreenTest;

// Each row template builds a row with its medal and cells, which Fill writes.
TEST_F(RankRowsTest, EveryRowPathBuildsARowWithItsCells) {
  struct Case {
    std::string_view path;
    bool tier;
  };
  const Case cases[] = {{RankRows::ITEM_TEMPLATE, false}, {RankRows::SCORE_ITEM_TEMPLATE, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    engine::GameObject* row = RankRows::Add(*canvas, c.path);
    ASSERT_NE(row, nullptr);
    LeaderboardData data;
    data.DisplayName = "닌자";
    // Fill takes a position counted from zero, so 4 is written as rank 5. The record arrives
    // already formatted and is shown as it is.
    RankRows::Fill(*row, 4, data, "12.35");
    EXPECT_NE(RankRows::MedalOf(*row), nullptr);
    auto text = [&](const char* cell) {
      engine::Transform* found = row->transform().Find(cell);
      // A cell missing from the template gives a marker text, so the comparison fails with the
      // cell's name and no null pointer is followed.
      return found != nullptr ? found->gameObject().GetComponent<engine::Text>()->text
                              : "<no " + std::string(cell) + ">";
    };
    EXPECT_EQ(text("Rank"), "5");
    EXPECT_EQ(text("Name"), "닌자");
    EXPECT_EQ(text("Record"), "12.35");
    EXPECT_EQ(row->transform().Find("Tier") != nullptr, c.tier);
  }
  EXPECT_EQ(UnexpectedErrors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace game::testing
