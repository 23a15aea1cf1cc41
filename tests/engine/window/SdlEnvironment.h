#pragma once

#include <dlfcn.h>
#include <stdlib.h>

namespace engine::testing {

// These tests open real SDL devices: a window on the offscreen video driver (no display
// needed) and sound on the dummy driver, unless the environment chose others.
//
// The offscreen driver goes through the system's EGL and its software GL driver, which keep
// memory until the process ends but are unloaded when SDL lets go of them; the leak checker
// of the sanitizer build would then see that memory without an owner. Loading them here for
// good keeps it reachable. (Absent libraries are simply not loaded.)
inline void UseHeadlessSdlDrivers() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  static const bool kept = [] {
    dlopen("libEGL.so.1", RTLD_NOW | RTLD_NODELETE);
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE);
    return true;
  }();
  (void)kept;
}

}  // namespace engine::testing
