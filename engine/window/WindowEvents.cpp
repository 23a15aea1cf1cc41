/*
 * Turns SDL events into queued engine input and into flags that the frame loop reads. Mouse and
 * touch positions pass through ToScreen, which gives pixels with the origin at the bottom left.
 * The mouse state and the finger map record which presses are open, so moves and releases without
 * a matching press are dropped. Losing the focus or being minimised cancels the open presses
 * before the engine is told about the pause.
 */
#include "engine/window/WindowEvents.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/UISystem.h"
#include "engine/window/KeyMapping.h"
#include "engine/window/Window.h"

namespace engine {
namespace {
constexpr int MOUSE_FINGER = 0;
}  // namespace

WindowEvents::WindowEvents(Engine& engine, Window& window) : engine_(engine), window_(window) {
  // Keys go to the game until an input field asks for text.
  SDL_StopTextInput();
  UISystem::Of(engine_).SetTextInputPlatform(this);
}

WindowEvents::~WindowEvents() {
  // Find is used because Of would make a UI system just to detach from it. The comparison leaves
  // another platform's registration in place.
  if (UISystem* system = UISystem::Find(engine_); system != nullptr && system->TextInput() == this) {
    system->SetTextInputPlatform(nullptr);
  }
}

// Scales points to pixels and flips y. At 0.5 points per pixel and a height of 2220 pixels, the
// window point (100, 10) becomes (200, 2200).
Vec2 WindowEvents::ToScreen(float windowX, float windowY) const {
  const float pixelsPerPoint = 1.0f / window_.PointsPerPixel();
  return {windowX * pixelsPerPoint, static_cast<float>(window_.PixelHeight()) - windowY * pixelsPerPoint};
}

// Gives a new touch the lowest number not in use, starting after the mouse's. With 1 and 2 down,
// lifting 1 lets the next touch take 1 again.
int WindowEvents::FingerFor(std::int64_t sdlFinger) {
  if (auto it = fingers_.find(sdlFinger); it != fingers_.end()) return it->second.id;
  int id = MOUSE_FINGER + 1;
  while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& entry) { return entry.second.id == id; })) ++id;
  fingers_[sdlFinger] = {id, {}};
  return id;
}

void WindowEvents::ReleaseEverything() {
  InputState& input = engine_.Input();
  for (std::size_t i = 0; i < static_cast<std::size_t>(Key::Count); ++i) {
    const auto key = static_cast<Key>(i);
    if (input.GetKey(key)) input.QueueKey(key, false);
  }
  // Canceled rather than Ended, so that the UI does not turn the interrupted press into a click.
  if (mouseDown_) input.QueuePointer(MOUSE_FINGER, TouchPhase::Canceled, mousePosition_);
  mouseDown_ = false;
  for (const auto& [sdlFinger, finger] : fingers_) input.QueuePointer(finger.id, TouchPhase::Canceled, finger.position);
  // With the map empty, a late motion or lift of these touches is ignored in Handle instead of
  // starting a new finger.
  fingers_.clear();
}

bool WindowEvents::TakeScreenshotRequest() { return std::exchange(screenshot_, false); }

// Reading clears the flag, so several size changes within one batch of events lead to a single
// resize.
bool WindowEvents::TakeResize() { return std::exchange(resized_, false); }

// Both causes count: a window that is restored but still without focus stays paused.
void WindowEvents::UpdatePause() { engine_.SetApplicationPaused(Paused()); }

void WindowEvents::Handle(const SDL_Event& event) {
  InputState& input = engine_.Input();
  switch (event.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // The system's auto-repeat is dropped, so holding a key queues one press.
      if (event.key.repeat != 0) break;
      if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F12) screenshot_ = true;
      if (auto key = KeyFromSdl(event.key.keysym.sym)) input.QueueKey(*key, event.type == SDL_KEYDOWN);
      break;
    case SDL_TEXTINPUT:
      input.QueueText(event.text.text);
      // The composed text has now been typed; leaving the composition set would show it a second
      // time.
      UISystem::Of(engine_).SetComposition({});
      break;
    case SDL_TEXTEDITING:
      UISystem::Of(engine_).SetComposition(event.edit.text);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      // Equal means no change of state: a press while already down, or a release while already up.
      if ((event.type == SDL_MOUSEBUTTONDOWN) == mouseDown_) break;  // an end after a release we made
      mouseDown_ = event.type == SDL_MOUSEBUTTONDOWN;
      mousePosition_ = ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
      input.QueuePointer(MOUSE_FINGER, mouseDown_ ? TouchPhase::Began : TouchPhase::Ended, mousePosition_);
      break;
    case SDL_MOUSEMOTION:
      // Motion counts only while the button is held, so hovering queues no pointer input.
      if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
      mousePosition_ = ToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
      input.QueuePointer(MOUSE_FINGER, TouchPhase::Moved, mousePosition_);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const float pointsPerPixel = window_.PointsPerPixel();
      // SDL gives touches as fractions of the window, while ToScreen expects points. At 1080
      // pixels and 0.5 points per pixel, x = 0.25 becomes 135 points and then 270 pixels.
      const float width = static_cast<float>(window_.PixelWidth()) * pointsPerPixel;
      const float height = static_cast<float>(window_.PixelHeight()) * pointsPerPixel;
      const Vec2 at = ToScreen(event.tfinger.x * width, event.tfinger.y * height);
      if (event.type != SDL_FINGERDOWN && fingers_.count(event.tfinger.fingerId) == 0) break;  // released already
      const int finger = FingerFor(event.tfinger.fingerId);
      // Kept so that ReleaseEverything can cancel the touch at its last known place.
      fingers_[event.tfinger.fingerId].position = at;
      const TouchPhase phase = event.type == SDL_FINGERDOWN ? TouchPhase::Began
                               : event.type == SDL_FINGERUP ? TouchPhase::Ended
                                                            : TouchPhase::Moved;
      input.QueuePointer(finger, phase, at);
      // Erased only after the end is queued, which frees the finger's number for the next touch.
      if (event.type == SDL_FINGERUP) fingers_.erase(event.tfinger.fingerId);
      break;
    }
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
          focusLost_ = true;
          ReleaseEverything();
          UpdatePause();
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          focusLost_ = false;
          UpdatePause();
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          minimised_ = true;
          ReleaseEverything();
          UpdatePause();
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
          minimised_ = false;
          UpdatePause();
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          resized_ = true;
          break;
        default:
          break;
      }
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      // Going to the background shares the minimised flag, so either kind of return clears it.
      minimised_ = true;
      ReleaseEverything();
      UpdatePause();
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      minimised_ = false;
      UpdatePause();
      break;
    default:
      break;
  }
}

// Takes two opposite corners in screen pixels, in either order, and gives SDL a rectangle in
// points from the top left. With a height of 2220 and 0.5 points per pixel, (100, 200) and (500,
// 260) become x 50, y 980, width 200, height 30.
void WindowEvents::StartTextInput(Vec2 areaMin, Vec2 areaMax) {
  const float pointsPerPixel = window_.PointsPerPixel();
  const float height = static_cast<float>(window_.PixelHeight());
  SDL_Rect area{static_cast<int>(std::min(areaMin.x, areaMax.x) * pointsPerPixel),
                static_cast<int>((height - std::max(areaMin.y, areaMax.y)) * pointsPerPixel),
                static_cast<int>(std::fabs(areaMax.x - areaMin.x) * pointsPerPixel),
                static_cast<int>(std::fabs(areaMax.y - areaMin.y) * pointsPerPixel)};
  SDL_SetTextInputRect(&area);
  SDL_StartTextInput();
}

void WindowEvents::StopTextInput() { SDL_StopTextInput(); }

}  // namespace engine
