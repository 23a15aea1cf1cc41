#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace apps {

// The game's command line: ninja [--headless] [--scene NAME] [--frames N] [--input FILE]
struct CommandLine {
  bool headless = false;
  bool help = false;
  std::string scene;
  std::int64_t frames = 120;
  std::string inputFile;

  // nullopt with `error` set for an unknown flag, a missing value or a bad number.
  static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
  static const char* Usage();
};

}  // namespace apps
