#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "game/character/ControlNames.h"
#include "tests/game/single_player/OffscreenFixture.h"
#include "tests/game/single_player/TutorialFixture.h"

namespace game::testing {
namespace {

// The tutorial drawn offscreen at half the phone's size. The pictures are saved into
// $NINJA_TUTORIAL_SHOTS when it names a folder.
class TutorialScreensTest : public Offscreen<TutorialTest> {
 protected:
  void Save(const char* name) { SaveInto("NINJA_TUTORIAL_SHOTS", name); }
  // The screen point (origin bottom-left) of a point `offset` canvas units from an element's centre.
  engine::Vec2 ScreenOf(engine::GameObject& element, engine::Vec2 offset = {}) {
    engine::UISystem& ui = engine::UISystem::Of(E());
    ui.UpdateLayout();
    return ui.LocalToScreen(element)->Apply(element.GetComponent<engine::RectTransform>()->Rect().Center() + offset);
  }
  engine::Rgba8 At(engine::Vec2 at) const {
    return renderer.PixelAt(static_cast<int>(at.x), HEIGHT - 1 - static_cast<int>(at.y));
  }
  // Pixels of the message box's rectangle brighter than `level` in every channel (its glyphs).
  int BrightPixelsIn(engine::GameObject& element, int level = 200) {
    const engine::Vec2 low = ScreenOf(element, {-500.0f, -80.0f});
    const engine::Vec2 high = ScreenOf(element, {500.0f, 80.0f});
    int count = 0;
    for (int y = static_cast<int>(low.y); y < static_cast<int>(high.y); ++y) {
      for (int x = static_cast<int>(low.x); x < static_cast<int>(high.x); ++x) {
        const engine::Rgba8 p = At({static_cast<float>(x), static_cast<float>(y)});
        count += p.r > level && p.g > level && p.b > level ? 1 : 0;
      }
    }
    return count;
  }
};

// Step 0: the pointer (yellow) stands above the weapon button, the instruction is written at
// the top, and the ninja stands in the first section between its spikes and its goal.
TEST_F(TutorialScreensTest, TheFirstStepPointsAtTheWeaponButton) {
  TutorialManager* m = EnterTutorial();
  ASSERT_NE(m, nullptr);
  UseInstructions({{"tutorial0", "수리검 버튼을 눌러 수리검을 던져보세요"},
                   {"tutorial2", "버튼을 원하는 곳으로 옮기고 닫기를 눌러주세요"}});
  m->UpdateStage(0);
  Step(10);
  Save("tutorial-step0.png");

  const engine::Rgba8 pointer = At(ScreenOf(*m->Indicator, {0.0f, 20.0f}));
  EXPECT_GT(pointer.r, 200);
  EXPECT_GT(pointer.g, 170);
  EXPECT_LT(pointer.b, 120) << "the pointer's yellow";
  EXPECT_GT(ScreenOf(*m->Indicator).y, ScreenOf(*m->weaponButton).y + 50.0f) << "above the button";
  EXPECT_GT(BrightPixelsIn(m->Message->transform().Parent()->gameObject()), 300) << "the instruction's glyphs";

  m->UpdateStage(TutorialManager::EDITOR_STEP);
  Step(5);
  Save("tutorial-step2-editor.png");
  EXPECT_FALSE(m->Indicator->ActiveSelf());
}

// The game's map at the slide step: the pointer above the slide button, the low ceiling ahead.
TEST_F(TutorialScreensTest, TheGameMapAtTheSlideStep) {
  InstallTutorial(E());
  TutorialManager* m = EnterTutorial();
  ASSERT_NE(m, nullptr);
  SuccessObserver::GameClear(std::nullopt);
  Step(10);
  Save("tutorial-map-step1.png");
  ASSERT_EQ(m->stage, 1);
  EXPECT_EQ(m->Indicator->transform().Parent()->gameObject().Name(), ControlNames::SLIDE);
  const engine::Rgba8 pointer = At(ScreenOf(*m->Indicator, {0.0f, 20.0f}));
  EXPECT_GT(pointer.r, 200);
  EXPECT_LT(pointer.b, 120) << "the pointer's yellow";
}

TEST_F(TutorialScreensTest, PauseAndClearWindows) {
  TutorialManager* m = EnterTutorial();
  ASSERT_NE(m, nullptr);
  m->Pause();
  Step(2);
  Save("tutorial-pause.png");
  ASSERT_TRUE(m->PauseWindow->ActiveSelf());
  // Both panels are 1000 canvas units high around the centre: 500 pixels here.
  EXPECT_TRUE(PanelAt(WIDTH / 2, HEIGHT / 2 - 240));
  EXPECT_FALSE(PanelAt(WIDTH / 2, HEIGHT / 2 - 260));

  m->Continue();
  m->UpdateStage(TutorialManager::LAST_STEP);
  Step(2);
  Save("tutorial-clear.png");
  ASSERT_TRUE(m->ClearWindow->ActiveSelf());
  EXPECT_TRUE(PanelAt(WIDTH / 2, HEIGHT / 2 - 240));
  EXPECT_FALSE(PanelAt(WIDTH / 2, HEIGHT / 2 - 260));
}

}  // namespace
}  // namespace game::testing
