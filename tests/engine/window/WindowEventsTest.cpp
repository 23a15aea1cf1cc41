/*
 * Feeds hand-made SDL events to WindowEvents and checks what reaches the engine's input, the UI
 * system and the pause, resize, screenshot and quit flags. Events go straight to Handle instead of
 * through SDL's queue, which keeps each test in control of their order. Keys, touches and typed
 * text are read after a harness step, while the composition and the flags are read right after
 * Handle. The window is 200 by 400, and the expected positions follow from that size.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/headless/HeadlessHarness.h"
#include "engine/ui/UISystem.h"
#include "engine/window/Window.h"
#include "engine/window/WindowEvents.h"
#include "tests/engine/window/SdlEnvironment.h"

namespace engine::testing {
namespace {

class WindowEventsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { UseHeadlessSdlDrivers(); }
  void SetUp() override {
    std::string error;
    window = Window::Open({200, 400, false, true, "test"}, &error);
    ASSERT_NE(window, nullptr) << error;
    events = std::make_unique<WindowEvents>(harness.GetEngine(), *window);
  }
  void TearDown() override {
    // WindowEvents was built on the window, so it goes first.
    events.reset();
    window.reset();
  }
  InputState& Input() { return harness.GetEngine().Input(); }
  void Send(const SDL_Event& event) { events->Handle(event); }
  void SendKey(SDL_Keycode key, bool down, bool repeat = false) {
    // Zeroed first, so the fields a test doesn't set hold no stray values.
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.sym = key;
    event.key.repeat = repeat ? 1 : 0;
    Send(event);
  }
  void SendMouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    // Motion and button data are separate members of the SDL_Event union, so the coordinates must
    // go into the one that `type` selects.
    if (type == SDL_MOUSEMOTION) {
      event.motion.x = x;
      event.motion.y = y;
      event.motion.which = which;
    } else {
      event.button.x = x;
      event.button.y = y;
      event.button.button = SDL_BUTTON_LEFT;
      event.button.which = which;
    }
    Send(event);
  }
  void SendWindow(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    Send(event);
  }

  HeadlessHarness harness;
  std::unique_ptr<Window> window;
  std::unique_ptr<WindowEvents> events;
};

TEST_F(WindowEventsTest, KeysReachTheEngineWithoutRepeatsAndUnknownKeysAreDropped) {
  SendKey(SDLK_LEFT, true);
  SendKey(SDLK_LEFT, true, true);  // auto-repeat
  SendKey(SDLK_q, true);
  // The keypad's enter counts as Return, which is checked below.
  SendKey(SDLK_KP_ENTER, true);
  harness.Step();
  EXPECT_TRUE(Input().GetKeyDown(Key::Left));
  EXPECT_TRUE(Input().GetKey(Key::Return));
  SendKey(SDLK_LEFT, false);
  harness.Step();
  EXPECT_TRUE(Input().GetKeyUp(Key::Left));
  EXPECT_FALSE(Input().GetKey(Key::Left));
}

TEST_F(WindowEventsTest, TheMouseIsTheFirstFingerInScreenPixelsFromTheBottom) {
  SendMouse(SDL_MOUSEBUTTONDOWN, 50, 100);
  harness.Step();
  ASSERT_EQ(Input().TouchCount(), 1u);
  EXPECT_EQ(Input().GetTouch(0).fingerId, 0);
  // SDL counts y from the top and the engine from the bottom: 400 - 100 = 300.
  EXPECT_TRUE(NearlyEqual(Input().MousePosition(), {50.0f, 300.0f}));
  EXPECT_TRUE(Input().GetMouseButtonDown());
  SendMouse(SDL_MOUSEMOTION, 60, 90);
  harness.Step();
  EXPECT_EQ(Input().GetTouch(0).phase, TouchPhase::Moved);
  // From (50, 100) to (60, 90) is 10 to the right and, with y flipped, 10 up.
  EXPECT_TRUE(NearlyEqual(Input().GetTouch(0).deltaPosition, {10.0f, 10.0f}));
  // Mouse events SDL makes up from touches are not a second pointer.
  SendMouse(SDL_MOUSEMOTION, 0, 0, SDL_TOUCH_MOUSEID);
  SendMouse(SDL_MOUSEBUTTONUP, 60, 90);
  harness.Step();
  EXPECT_TRUE(Input().GetMouseButtonUp());
  // The release stays visible for one frame; the touch is gone in the next.
  harness.Step();
  EXPECT_EQ(Input().TouchCount(), 0u);
}

TEST_F(WindowEventsTest, TouchesGetFingersOfTheirOwn) {
  SDL_Event touch{};
  touch.type = SDL_FINGERDOWN;
  touch.tfinger.fingerId = 7001;
  touch.tfinger.x = 0.25f;
  touch.tfinger.y = 0.5f;
  Send(touch);
  // The event is reused, so y stays at 0.5 for the second finger.
  touch.tfinger.fingerId = 7002;
  touch.tfinger.x = 0.75f;
  Send(touch);
  harness.Step();
  ASSERT_EQ(Input().TouchCount(), 2u);
  // SDL's own ids are replaced by small numbers. They start at 1 because 0 belongs to the mouse.
  EXPECT_EQ(Input().GetTouch(0).fingerId, 1);
  EXPECT_EQ(Input().GetTouch(1).fingerId, 2);
  // SDL gives finger positions as fractions of the window: 0.75 of 200 is 150, and 0.5 of 400 is
  // 200 from either edge.
  EXPECT_TRUE(NearlyEqual(Input().GetTouch(1).position, {150.0f, 200.0f}));
  touch.type = SDL_FINGERUP;
  touch.tfinger.fingerId = 7001;
  Send(touch);
  harness.Step();
  // The first step takes in the release, the second drops the finger and frees its number.
  harness.Step();
  ASSERT_EQ(Input().TouchCount(), 1u);
  // A new finger takes the lowest free number.
  touch.type = SDL_FINGERDOWN;
  touch.tfinger.fingerId = 7003;
  Send(touch);
  harness.Step();
  // 7002 has moved up to index 0 and keeps number 2; the new finger is listed after it but gets
  // number 1.
  EXPECT_EQ(Input().GetTouch(1).fingerId, 1);
}

TEST_F(WindowEventsTest, TypedTextAndTheCompositionGoToTheInterface) {
  SDL_Event edit{};
  edit.type = SDL_TEXTEDITING;
  SDL_strlcpy(edit.edit.text, "ㅎ", sizeof(edit.edit.text));
  Send(edit);
  EXPECT_EQ(UISystem::Of(harness.GetEngine()).Composition(), "ㅎ");
  SDL_Event typed{};
  typed.type = SDL_TEXTINPUT;
  SDL_strlcpy(typed.text.text, "한", sizeof(typed.text.text));
  Send(typed);
  // Typed text ends the composition at once, though the text itself can be read only after a step.
  EXPECT_EQ(UISystem::Of(harness.GetEngine()).Composition(), "");
  harness.Step();
  EXPECT_EQ(Input().TextThisFrame(), "한");
  // The WindowEvents object is also the UI's text input platform, without the test having set it.
  EXPECT_EQ(UISystem::Of(harness.GetEngine()).TextInput(), events.get());
}

TEST_F(WindowEventsTest, LosingFocusOrMinimisingPausesAndLetsGoOfEverything) {
  SendKey(SDLK_RIGHT, true);
  SendMouse(SDL_MOUSEBUTTONDOWN, 10, 10);
  harness.Step();
  SendWindow(SDL_WINDOWEVENT_FOCUS_LOST);
  // The pause takes effect inside Handle; the key and the touch are let go in the next step.
  EXPECT_TRUE(events->Paused());
  EXPECT_TRUE(harness.GetEngine().ApplicationPaused());
  harness.Step();
  EXPECT_FALSE(Input().GetKey(Key::Right));
  // Canceled and not Ended, so a touch cut off by the pause can be told from a lifted finger.
  EXPECT_EQ(Input().GetTouch(0).phase, TouchPhase::Canceled);
  SendWindow(SDL_WINDOWEVENT_MINIMIZED);
  SendWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_TRUE(events->Paused());  // still minimised
  SendWindow(SDL_WINDOWEVENT_RESTORED);
  // Lost focus and minimising each hold the pause, so it ends only when both are over.
  EXPECT_FALSE(events->Paused());
  EXPECT_FALSE(harness.GetEngine().ApplicationPaused());
}

TEST_F(WindowEventsTest, QuitScreenshotAndResizeAreReportedOnce) {
  SendKey(SDLK_F12, true);
  SendWindow(SDL_WINDOWEVENT_SIZE_CHANGED);
  EXPECT_TRUE(events->TakeScreenshotRequest());
  // Taking a request clears it, so one key press gives one screenshot; resizes work the same way.
  EXPECT_FALSE(events->TakeScreenshotRequest());
  EXPECT_TRUE(events->TakeResize());
  EXPECT_FALSE(events->TakeResize());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Send(quit);
  EXPECT_TRUE(events->QuitRequested());
}

}  // namespace
}  // namespace engine::testing
