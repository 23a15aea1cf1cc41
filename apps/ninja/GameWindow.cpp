/*
 * Turns the parsed command line into window options; the title is looked up at the call, so it
 * follows the localization as it stands then.
 */
#include "apps/ninja/GameWindow.h"

#include <string_view>

#include "platform/localization/Localization.h"

namespace apps {
namespace {

// Localization key of the window's title.
constexpr std::string_view WINDOW_TITLE = "window_title";

}  // namespace

engine::WindowOptions GameWindowOptions(const CommandLine& line) {
  engine::WindowOptions options;
  options.width = line.width;
  options.height = line.height;
  options.fullscreen = line.fullscreen;
  options.title = platform::Localization::Get(WINDOW_TITLE);
  return options;
}

}  // namespace apps
