#pragma once

#include <cstdint>
#include <map>

#include "engine/base/Vector.h"
#include "engine/ui/TextInputPlatform.h"

union SDL_Event;

namespace engine {

class Engine;
class Window;

// Turns the window's events into the engine's input: keys, the mouse (as finger 0; the
// touches SDL also reports as mouse events are not counted twice), touches (fingers 1, 2…
// in the order they land), typed text and the input method's composition; and follows
// what the frame loop needs: quitting, pausing (focus lost or minimised) and resuming,
// resizing, and the screenshot key (F12). It is also the UI's text entry.
class WindowEvents : public TextInputPlatform {
 public:
  WindowEvents(Engine& engine, Window& window);
  ~WindowEvents() override;

  void Handle(const SDL_Event& event);

  bool QuitRequested() const { return quit_; }
  bool Paused() const { return minimised_ || focusLost_; }
  // True once after each press of the screenshot key.
  bool TakeScreenshotRequest();
  // True once after each change of the drawable size.
  bool TakeResize();

  void StartTextInput(Vec2 areaMin, Vec2 areaMax) override;
  void StopTextInput() override;

 private:
  Vec2 ToScreen(float windowX, float windowY) const;
  int FingerFor(std::int64_t sdlFinger);
  void UpdatePause();
  // Lets go of every key and finger: their ends may never arrive once the focus is gone.
  void ReleaseEverything();

  Engine& engine_;
  Window& window_;
  struct Finger {
    int id;
    Vec2 position;  // screen pixels
  };
  std::map<std::int64_t, Finger> fingers_;
  bool mouseDown_ = false;
  Vec2 mousePosition_;
  bool quit_ = false;
  bool minimised_ = false;
  bool focusLost_ = false;
  bool screenshot_ = false;
  bool resized_ = false;
};

}  // namespace engine
