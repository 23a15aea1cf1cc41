#include <gtest/gtest.h>

#include "game/single_player/StorySelection.h"
#include "tests/game/screens/story_window/StoryWindowFixture.h"

namespace game::testing {
namespace {

// The selection outside any engine: the stage number and display code follow the season
// and the index, and read stage 1 until an index is set.
class StorySelectionTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    StorySelection::ClearSelection();
    StorySelection::SetSeason(1);
  }
};

TEST_F(StorySelectionTest, TheStageNumberComesFromSeasonAndIndex) {
  StorySelection::SetSeason(2);
  EXPECT_EQ(StorySelection::MapCode(), 1) << "no index yet";
  EXPECT_EQ(StorySelection::MapDisplayCode(), "1-1");
  EXPECT_FALSE(StorySelection::SelectedStage());

  StorySelection::SetMapNumberParam(2);
  EXPECT_EQ(StorySelection::MapCode(), 11);
  EXPECT_EQ(StorySelection::MapDisplayCode(), "2-3");

  StorySelection::SelectStage(8);
  EXPECT_EQ(StorySelection::Season(), 1);
  EXPECT_EQ(StorySelection::MapNumberParam(), 7);
  EXPECT_EQ(StorySelection::SelectedStage(), 8);

  // Refused: the selection stays.
  StorySelection::SelectStage(17);
  StorySelection::SetMapNumberParam(8);
  StorySelection::SetSeason(3);
  EXPECT_EQ(StorySelection::MapCode(), 8);
}

TEST_F(StoryWindowTest, TheFirstWindowSelectsTheSeasonsFirstStage) {
  // This fixture's window was built with no index: it chose index 0 of season 1.
  EXPECT_EQ(StorySelection::MapNumberParam(), 0);
  StorySelection::SetSeason(2);
  EXPECT_EQ(StoryWindow::mapCode(), 9);
  EXPECT_EQ(StoryWindow::mapDisplayCode(), "2-1");
}

}  // namespace
}  // namespace game::testing
