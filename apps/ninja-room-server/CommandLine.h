#pragma once

#include <optional>
#include <string>
#include <vector>

#include "services/room/BackendReporter.h"
#include "services/room/ServerConfig.h"

namespace roomserver {

struct CommandLine {
  ServerConfig config;
  // Where matches are reported (--backend-url and the key of --service-key-file); nothing:
  // matches are not reported, so nobody is paid.
  std::optional<BackendReporter::Options> reporting;
  bool help = false;
  std::string error;  // set when the arguments are wrong
};

// Reads the environment (NINJA_ROOM_ADDRESS, NINJA_ROOM_PORT) and then the flags, which win,
// the room ticket key from the file --room-ticket-key-file names (required), the minimum
// finish times from --finish-times-file and the service key from --service-key-file.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

extern const char* const USAGE;

}  // namespace roomserver
