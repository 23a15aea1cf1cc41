/*
 * Turns the environment and the arguments into the room server's settings, or into one error
 * message. Values are written straight into the result as the parser meets them, over what the
 * environment gave, while the names of files are kept aside. The files are opened last, and only
 * when the arguments themselves were right, so a mistyped flag is reported before a missing key
 * file. Throughout, an empty string means success and any other string is the message to show.
 */
#include "apps/ninja-room-server/CommandLine.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>

#include "common/cli/CommandLineParser.h"

namespace roomserver {

const char* const USAGE =
    "usage: ninja-room-server --room-ticket-key-file PATH [--address HOST] [--port PORT]\n"
    "                         [--max-clients N] [--max-clients-per-address N]\n"
    "                         [--hello-timeout-ms MS] [--idle-timeout-ms MS] [--stats-interval-s S]\n"
    "                         [--turn-us US] [--state-batch-ms MS] [--finish-times-file PATH]\n"
    "                         [--backend-url http://HOST:PORT --service-key-file PATH]\n"
    "\n"
    "The room service on UDP. Members are who their room tickets say; the file PATH holds the\n"
    "key the backend signs them with, 64 hexadecimal digits (required). Defaults: address 127.0.0.1 "
    "(NINJA_ROOM_ADDRESS), port 7420\n"
    "(NINJA_ROOM_PORT; 0 picks a free port), 4000 clients, 16 connections per client address,\n"
    "2000 ms from connecting to Hello, 20000 ms idle time-out, a status line every 10 s\n"
    "(0: none), a busy event loop turning at most every 1000 us (0: as packets come), state\n"
    "messages held up to 4 ms to share a datagram (0: not held).\n"
    "--finish-times-file names a JSON file of the shortest race of each map\n"
    "({\"minimumSeconds\": {\"Racing/1\": 9.5}}); without it no finish is too soon.\n"
    "--backend-url is where match settlements and records go, signed with the service key in\n"
    "--service-key-file (64 hexadecimal digits, as the ticket key); without them matches are\n"
    "not paid.\n"
    "Stops cleanly on SIGINT or SIGTERM.\n";

namespace {

// The whole text must be one number within the bounds, and `out` keeps its old value otherwise.
// For a 16-bit port "7420" passes; "7420x" leaves characters over, "70000" overflows the type and
// "-1" is no unsigned number, so these three fail.
template <class T>
bool ParseNumber(const std::string& text, T low, T high, T& out) {
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) return false;
  out = value;
  return true;
}

// The key in the file at `path` (`what` names it in messages): 64 hexadecimal digits,
// whitespace anywhere ignored. The messages never quote the file's content.
std::string ReadKey(const std::string& path, const std::string& what, std::optional<room_tickets::TicketKey>& key) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return "cannot read the " + what + " file '" + path + "'";
  std::string hex;
  for (auto it = std::istreambuf_iterator<char>(file); it != std::istreambuf_iterator<char>(); ++it) {
    // The cast matters: isspace is undefined for negative values, which a plain char can hold for
    // bytes above 127. A key split over two lines or ending in a newline is joined here before it
    // is parsed.
    if (std::isspace(static_cast<unsigned char>(*it)) == 0) hex.push_back(*it);
  }
  key = room_tickets::ParseTicketKey(hex);
  if (!key) return "the " + what + " file '" + path + "' does not hold 64 hexadecimal digits";
  return {};
}

// The files the flags named: the keys, the finish times; the first problem, or nothing.
std::string ReadFiles(const std::string& ticketKeyFile, const std::string& finishTimesFile,
                      const std::string& backendUrl, const std::string& serviceKeyFile, CommandLine& result) {
  if (ticketKeyFile.empty()) return "--room-ticket-key-file is required";
  // The optional in the config is filled directly; it holds a key whenever ReadKey returns no
  // message.
  if (std::string error = ReadKey(ticketKeyFile, "room ticket key", result.config.ticketKey); !error.empty()) {
    return error;
  }
  if (!finishTimesFile.empty()) {
    std::string error;
    std::optional<FinishTimes> times = FinishTimes::Load(finishTimesFile, error);
    if (!times) return error;
    result.config.finishTimes = std::move(*times);
  }
  // One without the other is refused: a URL alone could not sign its reports, and a key alone
  // would have nowhere to send them. With neither, `reporting` stays unset.
  if (backendUrl.empty() != serviceKeyFile.empty()) return "--backend-url and --service-key-file go together";
  if (backendUrl.empty()) return {};
  std::optional<room_tickets::TicketKey> serviceKey;
  if (std::string error = ReadKey(serviceKeyFile, "service key", serviceKey); !error.empty()) return error;
  // Set after the service key has been read, so `reporting` is present only with both its URL and
  // its key.
  result.reporting.emplace();
  result.reporting->baseUrl = backendUrl;
  result.reporting->key = *serviceKey;
  return {};
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine result;
  // An alias into the result, so whatever the environment and the flags write here is returned
  // with it.
  ServerConfig& config = result.config;
  if (const char* address = std::getenv("NINJA_ROOM_ADDRESS"); address != nullptr && *address != '\0') {
    config.address = address;
  }
  if (const char* port = std::getenv("NINJA_ROOM_PORT"); port != nullptr && *port != '\0') {
    // A variable that is set but empty counts as unset. A bad number ends the parsing before the
    // flags are read; a good one can still be replaced by --port.
    if (!ParseNumber<std::uint16_t>(port, 0, 65535, config.port)) {
      result.error = "NINJA_ROOM_PORT is not a port number: '" + std::string(port) + "'";
      return result;
    }
  }
  common::cli::CommandLineParser parser;
  parser.Flag(
      "-h,--help", [&] { result.help = true; }, true);
  // A number from `low` to `high` into `out`.
  auto number = [&](const char* flag, auto low, auto high, auto& out) {
    parser.Option(flag, [flag, low, high, &out](const std::string& value) {
      return ParseNumber(value, low, high, out) ? std::string()
                                                : "bad value for " + std::string(flag) + ": '" + value + "'";
    });
  };
  parser.Option("--address", [&](const std::string& value) {
    config.address = value;
    return value.empty() ? "bad value for --address: ''" : std::string();
  });
  // A path (or URL) into `out`.
  auto text = [&](const char* flag, std::string& out) {
    parser.Option(flag, [flag, &out](const std::string& value) {
      out = value;
      return value.empty() ? "bad value for " + std::string(flag) + ": ''" : std::string();
    });
  };
  // Filled by the callbacks during Parse and read by ReadFiles afterwards; an empty string stands
  // for a flag that was not given.
  std::string keyFile, finishTimesFile, backendUrl, serviceKeyFile;
  text("--room-ticket-key-file", keyFile);
  text("--finish-times-file", finishTimesFile);
  text("--service-key-file", serviceKeyFile);
  parser.Option("--backend-url", [&](const std::string& value) {
    backendUrl = value;
    std::string error;
    return BackendReporter::CheckBaseUrl(value, error) ? std::string() : "bad value for --backend-url: " + error;
  });
  number("--port", std::uint16_t{0}, std::uint16_t{65535}, config.port);
  number("--max-clients", 1, 4000, config.maxClients);
  number("--max-clients-per-address", 1, 4000, config.maxClientsPerAddress);
  number("--hello-timeout-ms", std::int64_t{500}, std::int64_t{60000}, config.handshakeTimeoutMs);
  number("--idle-timeout-ms", std::int64_t{1000}, std::int64_t{600000}, config.idleTimeoutMs);
  number("--state-batch-ms", std::int64_t{0}, std::int64_t{50}, config.stateBatchMs);
  number("--turn-us", std::int64_t{0}, std::int64_t{20000}, config.turnPeriodUs);
  parser.Option("--stats-interval-s", [&](const std::string& value) {
    std::int64_t seconds = 0;
    if (!ParseNumber<std::int64_t>(value, 0, 86400, seconds))
      return "bad value for --stats-interval-s: '" + value + "'";
    // Given in seconds but stored in milliseconds: 10 becomes 10000. The largest value, 86400,
    // gives 86400000, far within 64 bits.
    config.statsIntervalMs = seconds * 1000;
    return std::string();
  });
  const common::cli::CommandLineParser::Outcome outcome = parser.Parse(args);
  // Help comes before the errors, so it works without the required key file and beside a wrong
  // flag.
  if (result.help) return result;
  result.error = outcome.error;
  // Only the first leftover is reported, and only when no option has failed already. The leading
  // dash decides whether it is called a flag or an argument.
  if (result.error.empty() && !outcome.extras.empty()) {
    const std::string& extra = outcome.extras.front();
    result.error = extra.starts_with("-") ? "unknown flag '" + extra + "'" : "unknown argument '" + extra + "'";
  }
  if (result.error.empty()) result.error = ReadFiles(keyFile, finishTimesFile, backendUrl, serviceKeyFile, result);
  return result;
}

}  // namespace roomserver
