#pragma once

#include "apps/ninja/CommandLine.h"
#include "engine/window/Window.h"

namespace apps {

// The window the game opens: the size and mode the command line asks for, titled with the
// locale's "window_title".
engine::WindowOptions GameWindowOptions(const CommandLine& line);

}  // namespace apps
