/*
 * Passes the frame rate through to the current engine's clock, so an engine must exist, while the
 * screen values live in one process-wide static that needs none.
 */
#include "engine/core/Application.h"

#include "engine/core/Engine.h"

namespace engine {
namespace {
struct ScreenState {
  int sleepTimeout = Screen::SYSTEM_SETTING;
  int width = Screen::DEFAULT_WIDTH;
  int height = Screen::DEFAULT_HEIGHT;
};
ScreenState& State() {
  static ScreenState state;
  return state;
}
}  // namespace

void Application::SetTargetFrameRate(int framesPerSecond) {
  Engine::Current().GetClock().targetFrameRate = framesPerSecond;
}
int Application::TargetFrameRate() { return Engine::Current().GetClock().targetFrameRate; }

void Screen::SetSleepTimeout(int value) { State().sleepTimeout = value; }
int Screen::SleepTimeout() { return State().sleepTimeout; }
int Screen::Width() { return State().width; }
int Screen::Height() { return State().height; }
// A dimension of zero or less keeps its old value: SetSize(800, 0) on the defaults gives 800 x
// 1110. Camera::Aspect divides by the height.
void Screen::SetSize(int width, int height) {
  if (width > 0) State().width = width;
  if (height > 0) State().height = height;
}

}  // namespace engine
