#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/Input.h"

namespace engine {

// The engine key an SDL key code stands for: arrows, space, Escape (and the phone's back
// key), Enter (both), Backspace, Tab, F12, A, D, S and W.
std::optional<Key> KeyFromSdl(std::int32_t sdlKeycode);

}  // namespace engine
