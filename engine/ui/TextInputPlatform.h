#pragma once

#include "engine/base/Vector.h"

namespace engine {

// The platform's text entry (the on-screen keyboard, or the desktop's input method): an
// input field asks for it while it has the focus. `area` is the field in screen pixels
// (origin bottom-left), where the input method places its candidate window.
class TextInputPlatform {
 public:
  virtual ~TextInputPlatform() = default;
  virtual void StartTextInput(Vec2 areaMin, Vec2 areaMax) = 0;
  virtual void StopTextInput() = 0;
};

}  // namespace engine
