#pragma once

#include <string>
#include <vector>

#include "services/room/ServerConfig.h"

namespace roomserver {

struct CommandLine {
  ServerConfig config;
  bool help = false;
  std::string error;  // set when the arguments are wrong
};

// Reads the environment (NINJA_ROOM_ADDRESS, NINJA_ROOM_PORT) and then the flags, which win,
// and the room ticket key from the file --room-ticket-key-file names (required).
CommandLine ParseCommandLine(const std::vector<std::string>& args);

extern const char* const USAGE;

}  // namespace roomserver
