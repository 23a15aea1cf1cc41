#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Vector.h"

namespace apps {

// The game's command line; see Usage().
struct CommandLine {
  static constexpr int MIN_WINDOW_SIZE = 64;    // pixels
  static constexpr int MAX_WINDOW_SIZE = 8192;  // pixels
  static constexpr std::int64_t DEFAULT_HEADLESS_FRAMES = 120;
  static constexpr std::size_t MAX_PROFILE_CHARACTERS = 32;

  bool headless = false;
  bool help = false;
  std::string scene;
  std::int64_t frames = DEFAULT_HEADLESS_FRAMES;
  bool framesGiven = false;
  std::string inputFile;
  std::string screenshotFile;
  bool checkScene = false;
  int width = 540;    // window pixels
  int height = 1110;  // window pixels
  bool fullscreen = false;
  // Playing a map: its template path, further asset folders searched for it, where the ninja
  // starts when given, the per-step trace and the file a windowed run records its keys into.
  std::string map;
  std::vector<std::string> assetFolders;
  std::optional<engine::Vec2> spawn;  // world units
  bool trace = false;
  bool realTime = false;
  std::string recordFile;
  // A story stage to start in ("1-3": season 1, stage 3), as its map code; 0 when not given.
  int stage = 0;
  bool training = false;  // the stage opens in the training scene instead
  // Another player on this machine: its own data folder (settings, device identity, log).
  std::string profile;
  // The room server to play online against (HOST:PORT); empty: $NINJA_ROOM_ADDRESS and
  // $NINJA_ROOM_PORT, else 127.0.0.1:7420.
  std::string roomServerHost;
  std::uint16_t roomServerPort = 0;

  // nullopt with `error` set for an unknown flag, a missing value, a bad number or flags that
  // do not go together.
  static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
  static const char* Usage();
};

}  // namespace apps
