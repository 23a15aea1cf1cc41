#include "apps/ninja-room-server/CommandLine.h"

#include <charconv>
#include <cstdlib>
#include <limits>

namespace roomserver {

const char* const USAGE =
    "usage: ninja-room-server [--address HOST] [--port PORT] [--max-clients N]\n"
    "                         [--max-clients-per-address N] [--hello-timeout-ms MS]\n"
    "                         [--idle-timeout-ms MS] [--stats-interval-s S] [--turn-us US]\n"
    "                         [--state-batch-ms MS]\n"
    "\n"
    "The room service on UDP. Defaults: address 127.0.0.1 (NINJA_ROOM_ADDRESS), port 7420\n"
    "(NINJA_ROOM_PORT; 0 picks a free port), 4000 clients, 16 connections per client address,\n"
    "2000 ms from connecting to Hello, 20000 ms idle time-out, a status line every 10 s\n"
    "(0: none), a busy event loop turning at most every 1000 us (0: as packets come), state\n"
    "messages held up to 4 ms to share a datagram (0: not held).\n"
    "Stops cleanly on SIGINT or SIGTERM.\n";

namespace {

template <class T>
bool ParseNumber(const std::string& text, T low, T high, T& out) {
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) return false;
  out = value;
  return true;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine result;
  ServerConfig& config = result.config;
  if (const char* address = std::getenv("NINJA_ROOM_ADDRESS"); address != nullptr && *address != '\0') {
    config.address = address;
  }
  if (const char* port = std::getenv("NINJA_ROOM_PORT"); port != nullptr && *port != '\0') {
    if (!ParseNumber<std::uint16_t>(port, 0, 65535, config.port)) {
      result.error = "NINJA_ROOM_PORT is not a port number: '" + std::string(port) + "'";
      return result;
    }
  }
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    if (flag == "--help" || flag == "-h") {
      result.help = true;
      return result;
    }
    if (i + 1 >= args.size()) {
      result.error = flag.starts_with("--") ? flag + " needs a value" : "unknown argument '" + flag + "'";
      return result;
    }
    const std::string& value = args[++i];
    bool ok = true;
    if (flag == "--address") {
      ok = !value.empty();
      config.address = value;
    } else if (flag == "--port") {
      ok = ParseNumber<std::uint16_t>(value, 0, 65535, config.port);
    } else if (flag == "--max-clients") {
      ok = ParseNumber<int>(value, 1, 4000, config.maxClients);
    } else if (flag == "--max-clients-per-address") {
      ok = ParseNumber<int>(value, 1, 4000, config.maxClientsPerAddress);
    } else if (flag == "--hello-timeout-ms") {
      ok = ParseNumber<std::int64_t>(value, 500, 60000, config.handshakeTimeoutMs);
    } else if (flag == "--idle-timeout-ms") {
      ok = ParseNumber<std::int64_t>(value, 1000, 600000, config.idleTimeoutMs);
    } else if (flag == "--state-batch-ms") {
      ok = ParseNumber<std::int64_t>(value, 0, 50, config.stateBatchMs);
    } else if (flag == "--turn-us") {
      ok = ParseNumber<std::int64_t>(value, 0, 20000, config.turnPeriodUs);
    } else if (flag == "--stats-interval-s") {
      std::int64_t seconds = 0;
      ok = ParseNumber<std::int64_t>(value, 0, 86400, seconds);
      config.statsIntervalMs = seconds * 1000;
    } else {
      result.error = "unknown flag '" + flag + "'";
      return result;
    }
    if (!ok) {
      result.error = "bad value for " + flag + ": '" + value + "'";
      return result;
    }
  }
  return result;
}

}  // namespace roomserver
