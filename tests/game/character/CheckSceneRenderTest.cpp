#include "apps/ninja/CheckScene.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "game/character/ControlsContent.h"
#include "game/core/DisplayComponents.h"
#include "platform/toast/ToastView.h"
#include "tests/game/character/ControlsFixture.h"

namespace game::testing {
namespace {

// The visual check scene drawn offscreen at the phone's quarter size: a few pixels where the
// controls, the texts and the toasts must be.
class CheckSceneRenderTest : public ControlsTest {
 protected:
  CheckSceneRenderTest() {
    RegisterDisplayComponents(engine::ComponentRegistry::Global());
    InstallControls(E());
    apps::RegisterCheckScene(E());
    platform::ToastView::Create(E());
    E().OwnedModule<engine::RenderModule>().SetTarget(&renderer);
    E().LoadSceneNow(apps::CHECK_SCENE);
    canvas = nullptr;  // the fixture's canvas went with the scene it was in
    harness.Step(20);
  }
  ~CheckSceneRenderTest() override { E().OwnedModule<engine::RenderModule>().SetTarget(nullptr); }
  // The pixel at a screen point (origin bottom-left).
  engine::Rgba8 At(engine::Vec2 screen) const {
    return renderer.PixelAt(static_cast<int>(screen.x), HEIGHT - 1 - static_cast<int>(screen.y));
  }
  // Pixels in a screen rectangle brighter than `level` in every channel.
  int BrightPixels(int x0, int yTop0, int x1, int yTop1, int level = 200) const {
    int count = 0;
    for (int y = yTop0; y < yTop1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const engine::Rgba8 p = renderer.PixelAt(x, y);
        count += p.r > level && p.g > level && p.b > level ? 1 : 0;
      }
    }
    return count;
  }
  engine::Renderer renderer{WIDTH, HEIGHT};
};

TEST_F(CheckSceneRenderTest, TheControlsAreDrawnWhereTheSettingsPutThem) {
  harness.StepSeconds(3.2f);  // the toasts lie over the controls until they are gone
  // The weapon button (orange, tinted at the controls' opacity over the ground) at its stored
  // place; its count's white glyphs at the lower right; the reload ring's yellow at the top.
  const engine::Vec2 weapon = ScreenOf(ControlNames::WEAPON, {0.0f, -60.0f});
  const engine::Rgba8 face = At(weapon);
  EXPECT_GT(face.r, 180);
  EXPECT_LT(face.b, 150);
  EXPECT_TRUE(engine::NearlyEqual(ScreenOf(ControlNames::WEAPON),
                                  {WIDTH * 0.5f + 530.0f * PIXELS_PER_UNIT, HEIGHT * 0.14f - 175.0f * PIXELS_PER_UNIT},
                                  0.5f));
  // Yellow just clockwise of the top (the reload ring starts there), nothing of it a little
  // before the top (it stops at 60 %).
  EXPECT_GT(At(ScreenOf(ControlNames::WEAPON, {20.0f, 136.0f})).g, 180);
  EXPECT_LT(At(ScreenOf(ControlNames::WEAPON, {-20.0f, 136.0f})).g, 180);
  EXPECT_EQ(controller, nullptr);  // (the scene built its own)
  auto* built = Control("GameController").GetComponent<GameController>();
  EXPECT_EQ(built->weaponBtn->Number->text, "2");
  // The jump button is green where it is, the sky is blue away from everything.
  EXPECT_GT(At(ScreenOf(ControlNames::JUMP, {0.0f, -90.0f})).g, 150);
}

TEST_F(CheckSceneRenderTest, HangulAndTheToastsAreDrawn) {
  // The title bar's white glyphs, the trap message's big "15", and two toast bands.
  EXPECT_GT(BrightPixels(120, 15, 420, 60), 150);
  EXPECT_GT(BrightPixels(20, 130, 250, 210), 400);
  int bands = 0;
  bool inBand = false;
  for (int y = 700; y < HEIGHT; ++y) {
    const engine::Rgba8 p = renderer.PixelAt(WIDTH / 2 - 200, y);
    const bool dark = p.r < 60 && p.g < 60 && p.b < 60;
    if (dark && !inBand) ++bands;
    inBand = dark;
  }
  EXPECT_GE(bands, 2);
}

}  // namespace
}  // namespace game::testing
