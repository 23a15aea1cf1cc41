/*
 * Translates SDL key codes into the engine's keys with one switch; a code without a case gives
 * nullopt, and WindowEvents::Handle then queues nothing.
 */
#include "engine/window/KeyMapping.h"

#include <SDL.h>

namespace engine {

std::optional<Key> KeyFromSdl(std::int32_t sdlKeycode) {
  switch (sdlKeycode) {
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Return;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_F12:
      return Key::F12;
    // These are key codes, not scancodes, so the letters follow the user's keyboard layout rather
    // than a fixed place on the board.
    case SDLK_a:
      return Key::A;
    case SDLK_d:
      return Key::D;
    case SDLK_s:
      return Key::S;
    case SDLK_w:
      return Key::W;
    default:
      return std::nullopt;
  }
}

}  // namespace engine
