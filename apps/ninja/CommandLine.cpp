#include "apps/ninja/CommandLine.h"

#include <charconv>

namespace apps {

const char* CommandLine::Usage() {
  return "usage: ninja [--headless] [--scene NAME] [--frames N] [--input FILE]\n"
         "  --headless      run without window or sound and print what happens as JSON lines\n"
         "  --scene NAME    the scene to start in (default: the first scene)\n"
         "  --frames N      frames to run headless (default: 120)\n"
         "  --input FILE    scripted input, one JSON object per line\n";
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
    if (flag == "--headless") {
      line.headless = true;
    } else if (flag == "--help" || flag == "-h") {
      line.help = true;
    } else if (flag == "--scene") {
      const std::string* name = value();
      if (name == nullptr) return std::nullopt;
      line.scene = *name;
    } else if (flag == "--frames") {
      const std::string* text = value();
      if (text == nullptr) return std::nullopt;
      std::int64_t frames = 0;
      const auto [end, code] = std::from_chars(text->data(), text->data() + text->size(), frames);
      if (code != std::errc() || end != text->data() + text->size() || frames < 0) {
        error = "--frames needs a whole number of at least 0, not \"" + *text + "\"";
        return std::nullopt;
      }
      line.frames = frames;
    } else if (flag == "--input") {
      const std::string* file = value();
      if (file == nullptr) return std::nullopt;
      line.inputFile = *file;
    } else {
      error = "unknown option \"" + flag + "\"";
      return std::nullopt;
    }
  }
  return line;
}

}  // namespace apps
