#include "apps/ninja/CommandLine.h"

#include <charconv>

namespace apps {
namespace {

template <class T>
bool ParseWhole(const std::string& text, T& value) {
  const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), value);
  return code == std::errc() && end == text.data() + text.size();
}

}  // namespace

const char* CommandLine::Usage() {
  return "usage: ninja [--headless] [--scene NAME | --check-scene] [--frames N] [--input FILE]\n"
         "             [--screenshot FILE] [--width W] [--height H] [--fullscreen]\n"
         "  --headless         run without window or sound and print what happens as JSON lines\n"
         "  --scene NAME       the scene to start in (default: the first scene)\n"
         "  --check-scene      start in the visual check scene (controls, sprites, text, widgets)\n"
         "  --frames N         frames to run (headless default: 120; in a window: until it closes)\n"
         "  --input FILE       scripted input, one JSON object per line (headless)\n"
         "  --screenshot FILE  save the last frame as a PNG (in a window, or drawn offscreen headless)\n"
         "  --width W          window width in pixels (default 540)\n"
         "  --height H         window height in pixels (default 1110)\n"
         "  --fullscreen       fill the screen\n"
         "In a window F12 saves a screenshot into the data folder's screenshots/.\n";
}

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
  CommandLine line;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    auto value = [&]() -> const std::string* {
      if (i + 1 >= args.size()) {
        error = flag + " needs a value";
        return nullptr;
      }
      return &args[++i];
    };
    auto size = [&](int& into) {
      const std::string* text = value();
      if (text == nullptr) return false;
      int pixels = 0;
      if (!ParseWhole(*text, pixels) || pixels < MIN_WINDOW_SIZE || pixels > MAX_WINDOW_SIZE) {
        error = flag + " needs a whole number of pixels from " + std::to_string(MIN_WINDOW_SIZE) + " to " +
                std::to_string(MAX_WINDOW_SIZE) + ", not \"" + *text + "\"";
        return false;
      }
      into = pixels;
      return true;
    };
    if (flag == "--headless") {
      line.headless = true;
    } else if (flag == "--help" || flag == "-h") {
      line.help = true;
    } else if (flag == "--scene") {
      const std::string* name = value();
      if (name == nullptr) return std::nullopt;
      line.scene = *name;
    } else if (flag == "--check-scene") {
      line.checkScene = true;
    } else if (flag == "--frames") {
      const std::string* text = value();
      if (text == nullptr) return std::nullopt;
      std::int64_t frames = 0;
      if (!ParseWhole(*text, frames) || frames < 0) {
        error = "--frames needs a whole number of at least 0, not \"" + *text + "\"";
        return std::nullopt;
      }
      line.frames = frames;
      line.framesGiven = true;
    } else if (flag == "--input") {
      const std::string* file = value();
      if (file == nullptr) return std::nullopt;
      line.inputFile = *file;
    } else if (flag == "--screenshot") {
      const std::string* file = value();
      if (file == nullptr) return std::nullopt;
      line.screenshotFile = *file;
    } else if (flag == "--width") {
      if (!size(line.width)) return std::nullopt;
    } else if (flag == "--height") {
      if (!size(line.height)) return std::nullopt;
    } else if (flag == "--fullscreen") {
      line.fullscreen = true;
    } else {
      error = "unknown option \"" + flag + "\"";
      return std::nullopt;
    }
  }
  if (line.checkScene && !line.scene.empty()) {
    error = "--check-scene and --scene name two start scenes; give one";
    return std::nullopt;
  }
  return line;
}

}  // namespace apps
