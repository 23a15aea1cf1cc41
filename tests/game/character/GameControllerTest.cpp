/*
 * Presses on-screen buttons and desktop keys and checks what the controller answers for steering,
 * jump, slide and weapon, along with where the controls sit and how they look. A test writes its
 * settings through S() first and then calls Build(), because the layout is taken from the settings
 * while building; a later change shows only after the controller applies it. Controls are looked
 * up by name, ScreenOf turns one into a screen point, and Down, Up and Tap act on that point. From
 * there the press goes through the button or joystick to the controller, whose answers are
 * compared.
 */
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/character/ChatPanel.h"
#include "game/core/CircleBar.h"
#include "tests/game/character/ControlsFixture.h"

namespace game::testing {
namespace {

using engine::Vec2;
using engine::Vec3;

TEST_F(ControlsTest, InKeyModeOnlyTheKeysShowAndSteerLeftWinning) {
  S().SetJoyStick(false);
  Build();
  EXPECT_TRUE(Control(ControlNames::DIRECTIONAL_KEY).ActiveSelf());
  EXPECT_FALSE(Control(ControlNames::JOYSTICK).ActiveSelf());
  const Vec2 left = ScreenOf(ControlNames::LEFT);
  const Vec2 right = ScreenOf(ControlNames::RIGHT);
  EXPECT_FLOAT_EQ(controller->Horizontal(), 0.0f);
  // The second argument is the pointer, so fingers 0 and 1 can hold both keys at once.
  Down(left, 0);
  EXPECT_FLOAT_EQ(controller->Horizontal(), -1.0f);
  Down(right, 1);
  EXPECT_FLOAT_EQ(controller->Horizontal(), -1.0f);  // both held: left
  // The right key has been held all along, so letting go of left must turn the answer from -1 to 1
  // without a new press.
  Up(left, 0);
  EXPECT_FLOAT_EQ(controller->Horizontal(), 1.0f);
  Up(right, 1);
  EXPECT_FLOAT_EQ(controller->Horizontal(), 0.0f);
}

TEST_F(ControlsTest, AJoystickTiltOfAtMostFiveHundredthsGivesNothing) {
  Build();
  ASSERT_TRUE(Control(ControlNames::JOYSTICK).ActiveSelf());
  EXPECT_FALSE(Control(ControlNames::DIRECTIONAL_KEY).ActiveSelf());
  // Half the joystick's size is its rim, so an offset of tilt * radius is that fraction of full
  // deflection.
  const float radius = SizeOf(ControlNames::JOYSTICK) * 0.5f;  // canvas units
  struct Case {
    float tilt;
    float horizontal;
  };
  for (const Case& c :
       {Case{0.04f, 0.0f}, Case{-0.045f, 0.0f}, Case{0.07f, 1.0f}, Case{-0.5f, -1.0f}, Case{0.95f, 1.0f}}) {
    Down(ScreenOf(ControlNames::JOYSTICK, {c.tilt * radius, 0.0f}));
    EXPECT_FLOAT_EQ(controller->Horizontal(), c.horizontal) << c.tilt;
    // The stick's own value stays analogue and is only bounded here; the snapping to whole steps
    // shows in the controller's answer.
    EXPECT_LE(std::fabs(controller->joyStick->Horizontal()), 1.0f);
    // Lifting the finger must centre the stick, otherwise one case's tilt would carry over into
    // the next.
    Up(ScreenOf(ControlNames::JOYSTICK));
    EXPECT_FLOAT_EQ(controller->joyStick->Horizontal(), 0.0f);
  }
  // Dragged beyond the rim, the input stays at length 1 and the handle at the rim.
  Down(ScreenOf(ControlNames::JOYSTICK));
  MoveTo(ScreenOf(ControlNames::JOYSTICK, {0.0f, radius * 0.5f}));
  // Three radii out is far past the rim, so the input is cut from 3 to 1 and the handle stops one
  // radius from the centre. The pull is straight up, which must leave steering at 0.
  MoveTo(ScreenOf(ControlNames::JOYSTICK, {0.0f, radius * 3.0f}));
  EXPECT_NEAR(controller->joyStick->Vertical(), 1.0f, 1e-4f);
  EXPECT_NEAR(controller->joyStick->handle->anchoredPosition.y, radius, 1e-2f);
  EXPECT_FLOAT_EQ(controller->Horizontal(), 0.0f);
}

TEST_F(ControlsTest, ButtonsReportTheirHoldAndAMissingButtonReportsNone) {
  Build();
  Down(ScreenOf(ControlNames::JUMP));
  EXPECT_TRUE(controller->IsJumpPressed());
  EXPECT_FALSE(controller->IsSlidePressed());
  Up(ScreenOf(ControlNames::JUMP));
  EXPECT_FALSE(controller->IsJumpPressed());
  Down(ScreenOf(ControlNames::WEAPON));
  EXPECT_TRUE(controller->IsWeaponPressed());
  // No Up has been sent for the weapon button, so it is ClearPressed alone that ends this hold.
  controller->ClearPressed();
  EXPECT_FALSE(controller->IsWeaponPressed());
  engine::Destroy(&Control(ControlNames::SLIDE));
  harness.Step();
  // With its button destroyed, the slide query has to answer false instead of reaching for the
  // missing object.
  EXPECT_FALSE(controller->IsSlidePressed());
}

TEST_F(ControlsTest, ControlsSitWhereTheSettingsPutThem) {
  S().SetJumpPosition({-100.0f, 200.0f, 0.0f});
  S().SetJumpSize(250.0f);
  S().SetDirectionalSize(430.0f);
  Build();
  engine::GameObject& jump = Control(ControlNames::JUMP);
  EXPECT_TRUE(engine::NearlyEqual(jump.transform().LocalPosition(), Vec3{-100.0f, 200.0f, 0.0f}));
  EXPECT_FLOAT_EQ(SizeOf(ControlNames::JUMP), 250.0f);
  EXPECT_FLOAT_EQ(SizeOf(ControlNames::JOYSTICK), 430.0f);
  // The handle follows the joystick at a quarter of its size, here 430 / 4 = 107.5.
  EXPECT_FLOAT_EQ(SizeOf(ControlNames::HANDLE), 430.0f / 4.0f);
  EXPECT_FLOAT_EQ(SizeOf(ControlNames::DIRECTIONAL_KEY), 430.0f);
  // On the screen: the controls' origin is the middle of the width, 14 % up the height.
  const Vec2 expected{WIDTH * 0.5f - 100.0f * PIXELS_PER_UNIT, HEIGHT * 0.14f + 200.0f * PIXELS_PER_UNIT};
  EXPECT_TRUE(engine::NearlyEqual(ScreenOf(ControlNames::JUMP), expected, 0.5f));
  // The default layout, for the others.
  EXPECT_TRUE(
      engine::NearlyEqual(Control(ControlNames::WEAPON).transform().LocalPosition(), Vec3{530.0f, -175.0f, 0.0f}));
  EXPECT_TRUE(
      engine::NearlyEqual(Control(ControlNames::JOYSTICK).transform().LocalPosition(), Vec3{-315.0f, 0.0f, 0.0f}));
  EXPECT_TRUE(engine::NearlyEqual(Control(ControlNames::DIRECTIONAL_KEY).transform().LocalPosition(),
                                  Vec3{-315.0f, 0.0f, 0.0f}));
  // A changed setting goes on the screen when the controller applies it.
  S().SetJumpPosition({0.0f, 0.0f, 0.0f});
  controller->UpdateJumpKey();
  // A zero position is the origin itself, so the expected point is the earlier one without its two
  // offsets.
  EXPECT_TRUE(engine::NearlyEqual(ScreenOf(ControlNames::JUMP), {WIDTH * 0.5f, HEIGHT * 0.14f}, 0.5f));
}

TEST_F(ControlsTest, TheWeaponButtonShowsTheCountAndTheReload) {
  Build();
  controller->SetWeaponCount(7);
  // One reload fraction has to arrive in two places: the circle's Value and the fill of the image
  // that draws it.
  controller->UpdateWeaponReloadTimer(0.25f);
  harness.Step();
  EXPECT_EQ(controller->weaponBtn->Number->text, "7");
  EXPECT_FLOAT_EQ(controller->weaponBtn->Circle->Value, 0.25f);
  EXPECT_FLOAT_EQ(controller->weaponBtn->Circle->GetComponent<engine::Image>()->fillAmount, 0.25f);
  // Reset puts the count back to 3 and the circle to full at once; no frame runs before these
  // checks.
  controller->Reset();
  EXPECT_EQ(controller->weaponBtn->Number->text, "3");
  EXPECT_FLOAT_EQ(controller->weaponBtn->Circle->Value, 1.0f);
}

TEST_F(ControlsTest, ButtonImagesTakeTheOpacitySettingKeepingTheirColour) {
  S().SetAlpha(0.5f);
  Build();
  // The opacity setting replaces only the alpha. The red channel must still be that of the
  // button's own colour, and the icon inside the button fades with it.
  const auto* face = Control(ControlNames::WEAPON).GetComponent<engine::Image>();
  EXPECT_FLOAT_EQ(face->color.a, 0.5f);
  EXPECT_FLOAT_EQ(face->color.r, engine::Color::FromBytes(255, 170, 90).r);
  EXPECT_FLOAT_EQ(
      Find(Control(ControlNames::WEAPON).transform(), "Icon")->gameObject().GetComponent<engine::Image>()->color.a,
      0.5f);
}

TEST_F(ControlsTest, TheDesktopKeysGiveTheSameAnswers) {
  Build();
  HoldKey(engine::Key::Left, true);
  EXPECT_FLOAT_EQ(controller->Horizontal(), -1.0f);
  HoldKey(engine::Key::Right, true);
  // Left wins over right here too, as it does with two fingers on the screen keys.
  EXPECT_FLOAT_EQ(controller->Horizontal(), -1.0f);
  HoldKey(engine::Key::Left, false);
  EXPECT_FLOAT_EQ(controller->Horizontal(), 1.0f);
  HoldKey(engine::Key::Right, false);
  HoldKey(engine::Key::Space, true);
  EXPECT_TRUE(controller->IsJumpPressed());
  HoldKey(engine::Key::Down, true);
  EXPECT_TRUE(controller->IsSlidePressed());
  HoldKey(engine::Key::A, true);
  EXPECT_TRUE(controller->IsWeaponPressed());
  // While a field takes the keys they do not steer.
  engine::InputField* field =
      engine::ui::CreateInputField(canvas->gameObject(), "Chat", {{0.5f, 1.0f}, {0.0f, -100.0f}, {600.0f, 100.0f}}, "");
  field->ActivateInputField();
  // Space is still down from above, so the answer must change because the field has the focus and
  // not because a key was released. A key pressed afterwards, such as Right, is ignored as well.
  EXPECT_FALSE(controller->IsJumpPressed());
  HoldKey(engine::Key::Right, true);
  EXPECT_FLOAT_EQ(controller->Horizontal(), 0.0f);
}

TEST_F(ControlsTest, WithoutAChatBoxTheChatButtonGoes) {
  Build(false);
  harness.Step();
  EXPECT_TRUE(controller->ChatButtonRemoved());
  EXPECT_EQ(Find(canvas->transform(), ControlNames::CHAT), nullptr);
  // Applying the layout again does not bring it back or fail.
  controller->UpdateAllKeys();
}

// Unlike the next test, this one adds no chat object, so the editor is what keeps the button. Two
// frames pass before the check to give a removal time to happen.
TEST_F(ControlsTest, AnAttachedEditorKeepsTheChatButton) {
  controller = BuildControls(canvas->gameObject());
  editor = BuildKeySettingWindow(canvas->gameObject(), *controller);
  editor->Show();
  harness.Step(2);
  EXPECT_FALSE(controller->ChatButtonRemoved());
  EXPECT_NE(Find(canvas->transform(), ControlNames::CHAT), nullptr);
}

TEST_F(ControlsTest, TheChatButtonFocusesTheChatUnlessTheEditorIsShown) {
  auto* chat = E().CreateObject("ChattingScroll")->AddComponent<Chat>();
  Build();
  Tap(ScreenOf(ControlNames::CHAT));
  // The chat counts its focus calls. The tap made while the editor is shown must leave the count
  // at 1.
  EXPECT_EQ(chat->focused, 1);
  editor->Show();
  harness.Step();
  Tap(ScreenOf(ControlNames::CHAT));
  EXPECT_EQ(chat->focused, 1);
}

TEST_F(ControlsTest, ControlsWithoutABootstrapStayAsBuilt) {
  // The managers have to be gone before Build, since building is when the settings would be
  // applied. The jump button then stays at zero instead of moving to its default place.
  engine::Destroy(&Managers::Instance()->gameObject());
  harness.Step();
  ASSERT_EQ(Managers::Instance(), nullptr);
  Build();
  EXPECT_TRUE(engine::NearlyEqual(Control(ControlNames::JUMP).transform().LocalPosition(), Vec3{}));
  EXPECT_FLOAT_EQ(controller->Horizontal(), 0.0f);
}

}  // namespace
}  // namespace game::testing
