/*
 * Checks which stage icons can be pressed for a given number of cleared stages, and that pressing
 * one opens the story window on its stage. The fixture builds an icon for each stage code; a test
 * then changes the account's stage and reads the usable codes at once, without stepping a frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Button.h"
#include "game/core/ResourcePaths.h"
#include "game/screens/story_window/MapIcon.h"
#include "tests/game/screens/story_window/StoryWindowFixture.h"

namespace game::testing {
namespace {

// The sixteen stage icons of the two seasons on the main scene's canvas.
class MapIconTest : public StoryWindowTest {
 protected:
  void SetUp() override {
    StoryWindowTest::SetUp();
    for (int code = 1; code <= StoryMapCode::COUNT; ++code) {
      icons.push_back(MapIcon::Build(*canvas, {{0.5f, 0.5f}, {}, {200.0f, 200.0f}}, code, *story));
    }
  }
  // The codes whose icon can be pressed.
  std::vector<int> Usable() const {
    // Returning the codes and not a count lets a comparison with UpTo catch a gap as well as an
    // icon too many.
    std::vector<int> codes;
    for (const MapIcon* icon : icons) {
      if (icon->button->IsInteractable()) codes.push_back(icon->mapCode);
    }
    return codes;
  }
  static std::vector<int> UpTo(int last) {
    std::vector<int> codes;
    for (int code = 1; code <= last; ++code) codes.push_back(code);
    return codes;
  }

  std::vector<MapIcon*> icons;
};

TEST_F(MapIconTest, UpToTheFirstStageNotClearedAndNeverBeyondFourteen) {
  EXPECT_EQ(TextAt("Canvas/Map1-3/Text"), "1-3");
  SignUp("icons");
  EXPECT_EQ(Usable(), UpTo(1));
  Account().SetStage(3);  // announced as a user update
  // Three stages cleared leave 1 to 4 open: the cleared ones and the next.
  EXPECT_EQ(Usable(), UpTo(4));
  Account().SetStage(14);
  EXPECT_EQ(Usable(), UpTo(14));
  Account().SetStage(16);
  EXPECT_EQ(Usable(), UpTo(14));

  // Lowered from 16 again, which makes stage 4 the last open one.
  Account().SetStage(3);
  Press("Canvas/Map1-4");
  EXPECT_TRUE(story->IsShown());
  EXPECT_EQ(StoryWindow::mapCode(), 4);
}

// A client newer than the version the backend publishes.
class BetaMapIconTest : public MapIconTest {
 protected:
  std::string ClientVersion() const override { return "0.2"; }
};

TEST_F(BetaMapIconTest, ABetaClientOpensEveryPlayableStage) {
  // No stage is set after signing up, so the icons are open because of the client's version and
  // not because of clears.
  SignUp("tester");
  ASSERT_TRUE(Account().IsBetaVersion());
  EXPECT_EQ(Usable(), UpTo(14));
  Press("Canvas/Map2-6");
  EXPECT_FALSE(ShownAt(Panel("NeedClearText")));
  platform::Toast::ClearHistory();
  Press(Panel("Next"));
  EXPECT_TRUE(Toasted(Localized(StoryWindow::IN_PREPARATION))) << "stage 15 is open but in preparation";
  EXPECT_EQ(StoryWindow::mapCode(), 14);
  Press(Panel("Start"));
  Step(2);
  EXPECT_EQ(E().ActiveSceneName(), SceneNames::STORY_GAME);
}

}  // namespace
}  // namespace game::testing
