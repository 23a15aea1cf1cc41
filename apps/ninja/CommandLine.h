#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace apps {

// The game's command line; see Usage().
struct CommandLine {
  static constexpr int MIN_WINDOW_SIZE = 64;     // pixels
  static constexpr int MAX_WINDOW_SIZE = 8192;   // pixels

  bool headless = false;
  bool help = false;
  std::string scene;
  std::int64_t frames = 120;
  bool framesGiven = false;
  std::string inputFile;
  std::string screenshotFile;
  bool checkScene = false;
  int width = 540;    // window pixels
  int height = 1110;  // window pixels
  bool fullscreen = false;

  // nullopt with `error` set for an unknown flag, a missing value or a bad number.
  static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
  static const char* Usage();
};

}  // namespace apps
