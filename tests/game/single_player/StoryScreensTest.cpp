#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "game/single_player/StoryMessages.h"
#include "platform/toast/ToastView.h"
#include "tests/game/single_player/OffscreenFixture.h"
#include "tests/game/single_player/StoryFixture.h"

namespace game::testing {
namespace {

// The story scene drawn offscreen at half the phone's size, with a signed-in player (so the
// promotion banners show): the window panels are where the layout puts them. The pictures
// are saved into $NINJA_STORY_SHOTS when it names a folder.
class StoryScreensTest : public Offscreen<StoryBackendTest> {
 protected:
  void SetUp() override {
    Offscreen::SetUp();
    platform::ToastView::Create(E());
  }

  void Save(const char* name) { SaveInto("NINJA_STORY_SHOTS", name); }
  int GoldPixels(int yTop0, int yTop1) const {
    int count = 0;
    for (int y = yTop0; y < yTop1; ++y) {
      for (int x = 0; x < WIDTH; ++x) {
        const engine::Rgba8 p = renderer.PixelAt(x, y);
        count += p.r > 200 && p.g > 160 && p.b < 120 ? 1 : 0;
      }
    }
    return count;
  }
};

TEST_F(StoryScreensTest, StartClearAndFailureWindows) {
  SignUp("painter");
  StoryGameManager* m = Enter(1);
  ASSERT_NE(m, nullptr);
  Step(2);
  Save("story-start.png");
  // The start panel is 1000 canvas units high around the centre: 500 pixels here.
  EXPECT_TRUE(PanelAt(WIDTH / 2, HEIGHT / 2 - 200));
  EXPECT_FALSE(PanelAt(WIDTH / 2, HEIGHT / 2 - 300));

  WalkToFinish(*m);
  ASSERT_TRUE(m->clearWindow->ActiveSelf());
  ASSERT_TRUE(StepUntil([&] { return Toasted(Localized(story_messages::SILVER_RECEIVED)); }));
  Step(20);  // the reward particles run on real time while the game is frozen
  Save("story-clear.png");
  EXPECT_TRUE(PanelAt(WIDTH / 2, HEIGHT / 2 - 320)) << "the clear panel is 1400 units high";
  EXPECT_GT(GoldPixels(HEIGHT / 2 - 350, HEIGHT / 2 - 100), 300) << "the gold title and times";
  EXPECT_TRUE(m->banner) << "a signed-in player without remove_ads sees a banner";
  ASSERT_FALSE(Account().WorldBests().at("stage1").empty());
  EXPECT_EQ(m->WorldBest->text, "0.00") << "only the sentinel's row: nobody had a time";

  m = Enter(1);
  ASSERT_NE(m, nullptr);
  Tap();
  Hold(engine::Key::Left, true);
  ASSERT_TRUE(StepUntil([&] { return m->Finished(); }, 300));
  Hold(engine::Key::Left, false);
  Step(2);
  Save("story-failed.png");
  EXPECT_TRUE(m->failedWindow->ActiveSelf());
  EXPECT_TRUE(PanelAt(100, HEIGHT / 2 + 200));
  EXPECT_FALSE(PanelAt(100, HEIGHT / 2 + 260)) << "the failure panel is 960 units high";
}

TEST_F(StoryScreensTest, PauseWindow) {
  StoryGameManager* m = Enter(1);
  ASSERT_NE(m, nullptr);
  Tap();
  Step(2);
  m->Pause();
  Step(2);
  Save("story-pause.png");
  ASSERT_TRUE(m->pauseWindow->ActiveSelf());
  EXPECT_TRUE(PanelAt(WIDTH / 2, HEIGHT / 2 - 280));
  EXPECT_FALSE(PanelAt(WIDTH / 2, HEIGHT / 2 - 300)) << "the pause panel is 1150 units high";
}

}  // namespace
}  // namespace game::testing
