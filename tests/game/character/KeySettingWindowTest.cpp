/*
 * Exercises the editor in which a player rearranges the controls: a tap steps a control's size, a
 * drag moves it, a slider sets the opacity and a toggle swaps joystick and keys. The changes are
 * checked twice, in the stored settings and on the control itself, since the two must agree. The
 * fixture opens the editor before each test, so a test that needs it closed hides it first. Pulls
 * are given in screen pixels but positions are in canvas units, so expected distances are
 * multiplied by UNITS_PER_PIXEL.
 */
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/game/character/ControlsFixture.h"

namespace game::testing {
namespace {

using engine::Vec2;
using engine::Vec3;

class KeySettingWindowTest : public ControlsTest {
 protected:
  void SetUp() override {
    E().CreateObject("ChattingScroll")->AddComponent<Chat>();  // a room: the chat button stays
    Build();
    editor->Show();
    harness.Step();
  }
  // Canvas units per screen pixel, as the editor works them out.
  static constexpr float UNITS_PER_PIXEL = 1440.0f / 540.0f;
  // The height is read from the canvas, while the width is taken as 1440 units throughout.
  float CanvasHeight() { return canvas->GetComponent<engine::RectTransform>()->Size().y; }
};

TEST_F(KeySettingWindowTest, WhileShownTheControlsGiveNoInputAndATouchSelectsTheControl) {
  EXPECT_FLOAT_EQ(editor->canvasWidth, 1440.0f);
  EXPECT_NEAR(editor->xScale, UNITS_PER_PIXEL, 1e-4f);
  Down(ScreenOf(ControlNames::JUMP), 0);
  // 200 units right of the centre is about 0.63 of the default radius of 315, enough to steer
  // fully right if the editor were hidden.
  Down(ScreenOf(ControlNames::JOYSTICK, {200.0f, 0.0f}), 1);
  HoldKey(engine::Key::Space, true);
  // The button itself still records the finger; it is the controller that holds the answer back,
  // for the touch and for the space key alike.
  EXPECT_TRUE(controller->jumpBtn->IsPressed);
  EXPECT_FALSE(controller->IsJumpPressed());
  EXPECT_FLOAT_EQ(controller->Horizontal(), 0.0f);
  EXPECT_FLOAT_EQ(controller->joyStick->Horizontal(), 0.0f);
  Up(ScreenOf(ControlNames::JUMP), 0);
  Up(ScreenOf(ControlNames::JOYSTICK), 1);
  Tap(ScreenOf(ControlNames::SLIDE));
  ASSERT_NE(UI().CurrentSelected(), nullptr);
  EXPECT_EQ(UI().CurrentSelected()->Name(), ControlNames::SLIDE);
  // Hidden again, the controls answer as before.
  editor->Hide();
  EXPECT_TRUE(controller->IsJumpPressed());  // the space key is still held
}

// One row per control: its name, the settings getter that returns its stored size, and the sizes a
// tap steps through. The getter is a pointer to member, so a single loop can read a different
// setting for each control.
struct SizeCase {
  std::string_view control;
  float (SettingManager::*stored)() const;
  std::array<float, 5> steps;
};

TEST_F(KeySettingWindowTest, FiveTapsBringEveryControlBackToItsSize) {
  const SizeCase cases[] = {
      {ControlNames::JUMP, &SettingManager::JumpSize, KeySettingWindow::playSizes},
      {ControlNames::WEAPON, &SettingManager::WeaponSize, KeySettingWindow::playSizes},
      {ControlNames::SLIDE, &SettingManager::SlideSize, KeySettingWindow::playSizes},
      {ControlNames::CHAT, &SettingManager::ChatSize, KeySettingWindow::chatSizes},
      {ControlNames::JOYSTICK, &SettingManager::DirectionalSize, KeySettingWindow::direcSizes},
  };
  for (const SizeCase& c : cases) {
    const float before = (S().*c.stored)();
    EXPECT_FLOAT_EQ(before, c.steps[2]) << c.control;  // the default is the middle step
    for (int tap = 1; tap <= 5; ++tap) {
      Tap(ScreenOf(c.control));
      // Counting starts at the middle index 2, so the five taps land on indexes 3, 4, 0, 1 and 2:
      // past the largest step the size wraps round to the first.
      EXPECT_FLOAT_EQ((S().*c.stored)(), c.steps[(2 + tap) % 5]) << c.control << " tap " << tap;
      EXPECT_FLOAT_EQ(SizeOf(c.control), (S().*c.stored)()) << c.control << " tap " << tap;
    }
    EXPECT_FLOAT_EQ((S().*c.stored)(), before) << c.control;
  }
  // A size that is not a step goes to the first step.
  EXPECT_FLOAT_EQ(KeySettingWindow::NextSize(KeySettingWindow::playSizes, 275.0f), 200.0f);
}

TEST_F(KeySettingWindowTest, DraggingMovesAControlAndTheEndOfTheDragStoresIt) {
  const Vec3 start = Control(ControlNames::WEAPON).transform().LocalPosition();
  const Vec2 from = ScreenOf(ControlNames::WEAPON);
  Drag(from, from + Vec2{-30.0f, 12.0f});
  const Vec3 moved = Control(ControlNames::WEAPON).transform().LocalPosition();
  // 1440 / 540 is about 2.667 units per pixel, so the pull of -30 and 12 pixels moves the button
  // by -80 and 32 units.
  EXPECT_NEAR(moved.x, start.x - 30.0f * UNITS_PER_PIXEL, 0.05f);
  EXPECT_NEAR(moved.y, start.y + 12.0f * UNITS_PER_PIXEL, 0.05f);
  EXPECT_TRUE(engine::NearlyEqual(S().WeaponPosition(), moved, 1e-3f));
  // The tap that ended the drag did not change the size.
  EXPECT_FLOAT_EQ(S().WeaponSize(), 300.0f);
}

// Positions count from the middle of the width and 14 % up the height. The limits are therefore
// -720 and 720 across, and -0.14 and 0.86 of the height upwards.
TEST_F(KeySettingWindowTest, ADragStopsAtTheCanvasEdges) {
  const float width = 1440.0f, height = CanvasHeight();
  struct Case {
    Vec2 pull;  // pixels
    // Only the axis that is pulled has an expected value; the other stays empty and is not
    // checked.
    std::optional<float> x, y;
  };
  const Case cases[] = {{{2000.0f, 0.0f}, 0.5f * width, {}},
                        {{-3000.0f, 0.0f}, -0.5f * width, {}},
                        {{0.0f, -2000.0f}, {}, -0.14f * height},
                        {{0.0f, 3000.0f}, {}, 0.86f * height}};
  for (const Case& c : cases) {
    const Vec2 from = ScreenOf(ControlNames::JUMP);
    Drag(from, from + c.pull, 8);
    const Vec3 at = Control(ControlNames::JUMP).transform().LocalPosition();
    if (c.x) {
      EXPECT_NEAR(at.x, *c.x, 0.01f) << c.pull.x;
    }
    if (c.y) {
      EXPECT_NEAR(at.y, *c.y, 0.01f) << c.pull.y;
    }
    // The setting must hold the place where the control stopped, not the point the finger reached
    // beyond the edge.
    EXPECT_TRUE(engine::NearlyEqual(S().JumpPosition(), at, 1e-3f));
    // Put it back where it can be touched.
    S().SetJumpPosition({0.0f, 0.0f, 0.0f});
    // Writing the setting does not move the button by itself, and the next case has to start from
    // a point on the screen.
    controller->UpdateJumpKey();
  }
}

// The left and right keys have no stored place of their own. Dragging or tapping one acts on the
// group around them, whose position and size are the directional settings.
TEST_F(KeySettingWindowTest, InKeyModeDraggingEitherKeyMovesTheGroup) {
  editor->joyStick->SetIsOn(false);  // to the keys
  harness.Step();
  ASSERT_TRUE(Control(ControlNames::DIRECTIONAL_KEY).ActiveSelf());
  const Vec3 group = Control(ControlNames::DIRECTIONAL_KEY).transform().LocalPosition();
  const Vec3 keyInGroup = Control(ControlNames::RIGHT).transform().LocalPosition();
  const Vec2 from = ScreenOf(ControlNames::RIGHT);
  Drag(from, from + Vec2{20.0f, 40.0f});
  const Vec3 moved = Control(ControlNames::DIRECTIONAL_KEY).transform().LocalPosition();
  EXPECT_NEAR(moved.x, group.x + 20.0f * UNITS_PER_PIXEL, 0.05f);
  EXPECT_NEAR(moved.y, group.y + 40.0f * UNITS_PER_PIXEL, 0.05f);
  EXPECT_TRUE(engine::NearlyEqual(S().DirectionalPosition(), moved, 1e-3f));
  // The keys moved with their group, not within it.
  EXPECT_TRUE(engine::NearlyEqual(Control(ControlNames::RIGHT).transform().LocalPosition(), keyInGroup));
  Tap(ScreenOf(ControlNames::LEFT));
  // One tap takes the group from the default 630 to the next step, 730.
  EXPECT_FLOAT_EQ(S().DirectionalSize(), 730.0f);
  EXPECT_FLOAT_EQ(SizeOf(ControlNames::DIRECTIONAL_KEY), 730.0f);
}

// The joystick and the key group share one stored position and size. The drag and the tap are made
// on the keys, and the joystick must show both changes once it is switched on.
TEST_F(KeySettingWindowTest, SwitchingModesShowsTheOtherControlAtTheSamePlaceAndSize) {
  editor->joyStick->SetIsOn(false);
  harness.Step();
  const Vec2 from = ScreenOf(ControlNames::LEFT);
  Drag(from, from + Vec2{30.0f, 30.0f});
  Tap(ScreenOf(ControlNames::LEFT));
  EXPECT_FALSE(S().JoyStick());
  editor->joyStick->SetIsOn(true);
  harness.Step();
  EXPECT_TRUE(S().JoyStick());
  EXPECT_TRUE(Control(ControlNames::JOYSTICK).ActiveSelf());
  EXPECT_FALSE(Control(ControlNames::DIRECTIONAL_KEY).ActiveSelf());
  EXPECT_TRUE(engine::NearlyEqual(Control(ControlNames::JOYSTICK).transform().LocalPosition(),
                                  Control(ControlNames::DIRECTIONAL_KEY).transform().LocalPosition(), 1e-3f));
  EXPECT_FLOAT_EQ(SizeOf(ControlNames::JOYSTICK), SizeOf(ControlNames::DIRECTIONAL_KEY));
}

TEST_F(KeySettingWindowTest, TheSliderSetsTheOpacityAndResetPutsEverythingBack) {
  editor->slider->SetValue(0.3f);
  EXPECT_FLOAT_EQ(S().Alpha(), 0.3f);
  // The new opacity is on the buttons as soon as the slider is set, without a frame in between.
  EXPECT_FLOAT_EQ(Control(ControlNames::JUMP).GetComponent<engine::Image>()->color.a, 0.3f);
  // Hidden controls follow too.
  EXPECT_FLOAT_EQ(Control(ControlNames::LEFT).GetComponent<engine::Image>()->color.a, 0.3f);
  // The tap and the drag change a size and a position first, so that Reset has more than the
  // opacity to undo.
  Tap(ScreenOf(ControlNames::JUMP));
  const Vec2 from = ScreenOf(ControlNames::SLIDE);
  Drag(from, from + Vec2{-40.0f, -40.0f});
  editor->Reset();
  EXPECT_FLOAT_EQ(S().Alpha(), 0.8f);
  // The slider has to go back with the setting, or it would show 0.3 while the controls are drawn
  // at 0.8.
  EXPECT_FLOAT_EQ(editor->slider->value, 0.8f);
  EXPECT_FLOAT_EQ(Control(ControlNames::JUMP).GetComponent<engine::Image>()->color.a, 0.8f);
  EXPECT_FLOAT_EQ(S().JumpSize(), 300.0f);
  EXPECT_TRUE(
      engine::NearlyEqual(Control(ControlNames::SLIDE).transform().LocalPosition(), Vec3{365.0f, 175.0f, 0.0f}));
  EXPECT_FLOAT_EQ(SizeOf(ControlNames::JUMP), 300.0f);
}

// Tries a click and a drag in turn. Both must leave the stored defaults alone, and no drag may be
// left open in the editor.
TEST_F(KeySettingWindowTest, AHiddenEditorIgnoresWhatReachesIt) {
  editor->Hide();
  harness.Step();
  // The joystick still forwards its clicks to an attached editor; a hidden one ignores them.
  Tap(ScreenOf(ControlNames::JOYSTICK));
  EXPECT_FLOAT_EQ(S().DirectionalSize(), 630.0f);
  const Vec2 from = ScreenOf(ControlNames::JUMP);
  Drag(from, from + Vec2{50.0f, 0.0f});
  EXPECT_TRUE(engine::NearlyEqual(S().JumpPosition(), Vec3{190.0f, -175.0f, 0.0f}));
  EXPECT_FALSE(editor->IsDragging());
}

}  // namespace
}  // namespace game::testing
