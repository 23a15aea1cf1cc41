// The game client: in a window by default, or headless (--headless) printing JSON lines.

#include <stdlib.h>

#include <iostream>
#include <string>

#include "apps/ninja/CommandLine.h"
#include "apps/ninja/GameContent.h"
#include "apps/ninja/Profile.h"
#include "apps/ninja/Runs.h"

int main(int argc, char** argv) {
  std::string error;
  const auto line = apps::CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!line) {
    std::cerr << "ninja: " << error << "\n" << apps::CommandLine::Usage();
    return 2;
  }
  if (line->help) {
    std::cout << apps::CommandLine::Usage();
    return 0;
  }
  if (!line->profile.empty() && !apps::UseProfile(line->profile, error)) {
    std::cerr << "ninja: " << error << "\n";
    return 1;
  }
  if (!line->roomServerHost.empty()) {
    // Every engine's multiplayer service reads its server from these when it is made.
    ::setenv("NINJA_ROOM_ADDRESS", line->roomServerHost.c_str(), 1);
    ::setenv("NINJA_ROOM_PORT", std::to_string(line->roomServerPort).c_str(), 1);
  }
  apps::ConnectServices();
  return line->headless ? apps::RunHeadless(*line, std::cout) : apps::RunWindowed(*line);
}
