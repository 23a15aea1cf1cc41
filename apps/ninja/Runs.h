#pragma once

#include <ostream>

#include "apps/ninja/CommandLine.h"

namespace apps {

// A run without window or sound printing JSON lines (engine::HeadlessRunner with the game's
// content and, on a map, the ninja's state) into `out`. 0 on success, 2 for a refused start or
// input (the reason on stderr).
int RunHeadless(const CommandLine& line, std::ostream& out);

// A run in a window until it closes (or for --frames), recording the keys with --record.
// 0 on success, 1 when the window, a screenshot or the recording fails, 2 for a refused start.
int RunWindowed(const CommandLine& line);

}  // namespace apps
