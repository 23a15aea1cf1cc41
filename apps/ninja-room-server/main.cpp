// ninja-room-server: the room service on UDP (see --help).

#include <atomic>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "apps/ninja-room-server/CommandLine.h"
#include "protocol/Limits.h"
#include "services/room/EnetRoomServer.h"
#include "services/room/ServerLog.h"

namespace {
// Set by the signal handler and watched by the server's loop; it is the one thing the two share.
std::atomic<bool> stopRequested{false};

// Does no more than store a flag, because few library calls are allowed inside a signal handler.
// Logging and shutting down happen in main after Run returns.
extern "C" void OnStopSignal(int) { stopRequested.store(true); }
}  // namespace

int main(int argc, char** argv) {
  const roomserver::CommandLine command = roomserver::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (command.help) {
    std::fputs(roomserver::USAGE, stdout);
    return 0;
  }
  if (!command.error.empty()) {
    std::fprintf(stderr, "ninja-room-server: %s\n%s", command.error.c_str(), roomserver::USAGE);
    return 2;
  }

  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  // Writing to a connection the peer has closed then fails with an error instead of ending the
  // process.
  std::signal(SIGPIPE, SIG_IGN);

  // Matches are paid from the server's reports alone: without a backend nobody is paid.
  roomserver::ServerConfig config = command.config;
  // Shared between main and the server's config: the server reports through it, and main keeps it
  // to stop it after the loop.
  std::shared_ptr<roomserver::BackendReporter> reporter;
  if (command.reporting) {
    reporter = std::make_shared<roomserver::BackendReporter>(*command.reporting);
    config.matchReports = reporter;
    roomserver::ServerLog::Info("matches are reported to " + command.reporting->baseUrl);
  } else {
    roomserver::ServerLog::Warning("matches are not paid: no --backend-url is given");
  }
  // `config` is moved from here on, so the ready line below reads the address from `command`.
  roomserver::EnetRoomServer server(std::move(config));
  std::string error;
  if (!server.Start(error)) {
    roomserver::ServerLog::Error("cannot start: " + error);
    return 1;
  }
  roomserver::ServerLog::Info("ready: listening on " + command.config.address + ":" + std::to_string(server.Port()) +
                              " (UDP, protocol " + std::to_string(protocol::PROTOCOL_VERSION) + ")");
  server.Run(stopRequested);
  // Stopped after Run has returned, when the loop hands over no more matches.
  if (reporter) reporter->Stop();
  roomserver::ServerLog::Info("stopped");
  return 0;
}
