/*
 * Turns the argument list into a ServerCommandLine in two passes. First the parser runs the option
 * callbacks, which write straight into the result; then the words it leaves over are read as a
 * command name followed by that command's positional arguments. A table gives each command its
 * permitted argument count. The environment is consulted last, and just when the line names no
 * storage. A failure returns nullopt with one message in `error`, for the first problem found.
 */
#include "services/backend/ServerCommandLine.h"

#include <charconv>
#include <cstdlib>
#include <map>

#include "common/cli/CommandLineParser.h"

namespace services::backend {
namespace {

struct CommandInfo {
  ServerCommandLine::Command command;
  // Inclusive bounds on the words after the command name: {3, 3} demands exactly three, {0, 1}
  // makes one optional.
  std::size_t minArgs, maxArgs;
};

const std::map<std::string, CommandInfo>& Commands() {
  using C = ServerCommandLine::Command;
  // Built on the first call and only read afterwards. Help has no entry, as it is reached through
  // its flag and not as a command word.
  static const std::map<std::string, CommandInfo> commands = {
      {"serve", {C::Serve, 0, 0}},
      {"create-sentinel", {C::CreateSentinel, 0, 0}},
      {"inspect", {C::Inspect, 1, 1}},
      {"grant-name", {C::GrantName, 2, 2}},
      {"reserve-name", {C::ReserveName, 1, 64}},
      {"create-account", {C::CreateAccount, 0, 0}},
      {"set-user-data", {C::SetUserData, 3, 3}},
      {"list-matches", {C::ListMatches, 0, 1}},
  };
  return commands;
}

// The whole text must be a number: for "80x" from_chars stops at the x, so `end` falls short and
// the value is refused. Empty text, a leading space or plus sign, and values too large for long
// long fail too. `out` may already hold an out-of-range number when this returns false, so use it
// only after true.
bool ParseNumber(const std::string& text, long long min, long long max, long long& out) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size() && out >= min && out <= max;
}

}  // namespace

std::optional<ServerCommandLine> ServerCommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
  ServerCommandLine line;
  common::cli::CommandLineParser parser;
  parser.Flag(
      "-h,--help", [&] { line.command = Command::Help; }, true);
  // A number from `min` to `max`, refused with `refusal`.
  auto number = [&](const char* flag, long long min, long long max, std::string refusal, auto store) {
    // The callback runs later, inside parser.Parse, so it keeps its own copies of the bounds and
    // message. It returns an empty string to accept a value and the refusal text otherwise: 65536
    // for --port parses as a number but exceeds the maximum, so nothing is stored.
    parser.Option(flag, [min, max, refusal = std::move(refusal), store](const std::string& value) {
      long long parsed = 0;
      if (!ParseNumber(value, min, max, parsed)) return refusal;
      store(parsed);
      return std::string();
    });
  };
  auto text = [&](const char* flag, auto store) {
    // The empty result accepts whatever was given; file names and addresses are not checked during
    // parsing.
    parser.Option(flag, [store](const std::string& value) {
      store(value);
      return std::string();
    });
  };
  text("--address", [&](const std::string& value) { line.address = value; });
  number("--port", 0, 65535, "--port takes a number from 0 to 65535",
         [&](long long n) { line.port = static_cast<int>(n); });
  number("--threads", 1, 256, "--threads takes a number from 1 to 256",
         [&](long long n) { line.threads = static_cast<std::size_t>(n); });
  number("--request-deadline", 1, 3600, "--request-deadline takes seconds from 1 to 3600",
         [&](long long n) { line.limits.requestDeadline = std::chrono::seconds(n); });
  number("--max-connections", 1, 100000, "--max-connections takes a number from 1 to 100000",
         [&](long long n) { line.limits.maxConnections = static_cast<std::size_t>(n); });
  number("--max-connections-per-address", 1, 100000, "--max-connections-per-address takes a number from 1 to 100000",
         [&](long long n) { line.limits.maxConnectionsPerAddress = static_cast<std::size_t>(n); });
  // Each occurrence adds to the list, while the other options assign a single value.
  text("--trusted-proxy", [&](const std::string& value) { line.limits.trustedProxies.push_back(value); });
  text("--database", [&](const std::string& value) { line.database = value; });
  text("--postgres", [&](const std::string& value) { line.postgres = value; });
  text("--config", [&](const std::string& value) { line.config = value; });
  text("--deployment", [&](const std::string& value) { line.deployment = value; });
  text("--room-ticket-key-file", [&](const std::string& value) { line.roomTicketKey = value; });
  text("--service-key-file", [&](const std::string& value) { line.serviceKey = value; });
  text("--custom-id", [&](const std::string& value) { line.customId = value; });
  text("--name", [&](const std::string& value) { line.name = value; });

  const common::cli::CommandLineParser::Outcome outcome = parser.Parse(args);
  // Tested before the parser's error, so a help request that was seen wins over a mistake
  // elsewhere on the line.
  if (line.command == Command::Help) return line;
  if (!outcome.error.empty()) {
    error = outcome.error;
    return std::nullopt;
  }
  // The command and its positional arguments.
  bool commandSeen = false;
  // These zeros stand when no command word is given: the command stays Serve, and the limits match
  // the table's entry for "serve".
  std::size_t minArgs = 0, maxArgs = 0;
  for (const std::string& arg : outcome.extras) {
    // Applies to words after the command too, so a positional argument left here, such as the
    // value for set-user-data, cannot begin with two dashes.
    if (arg.rfind("--", 0) == 0) {
      error = "unknown option " + arg;
      return std::nullopt;
    }
    // Once the command is known, later words are not looked up: `inspect serve` passes "serve" as
    // the account id.
    if (commandSeen) {
      line.arguments.push_back(arg);
      continue;
    }
    auto it = Commands().find(arg);
    if (it == Commands().end()) {
      error = "unknown command " + arg;
      return std::nullopt;
    }
    commandSeen = true;
    line.command = it->second.command;
    minArgs = it->second.minArgs;
    maxArgs = it->second.maxArgs;
  }
  // Checked after the loop, when the count is final. For reserve-name the name itself counts, so
  // its limit of 64 leaves room for 63 account ids.
  if (line.arguments.size() < minArgs || line.arguments.size() > maxArgs) {
    error = "wrong number of arguments";
    return std::nullopt;
  }
  // The custom id comes from an option, so the positional count cannot catch its absence. --name
  // may be left out.
  if (line.command == Command::CreateAccount && line.customId.empty()) {
    error = "create-account needs --custom-id";
    return std::nullopt;
  }
  // Since `postgres` wins over `database`, reading the variable despite an explicit --database
  // would override the user's choice. A variable set to nothing counts as unset.
  if (line.postgres.empty() && line.database.empty()) {
    if (const char* env = std::getenv("NINJA_BACKEND_POSTGRES"); env != nullptr && *env != '\0') line.postgres = env;
  }
  return line;
}

std::string ServerCommandLine::Usage() {
  // The defaults in this text are written by hand: address, port and threads must match the member
  // initialisers in the header, and the limits those of ConnectionLimits.
  return "usage: ninja-backend [serve] [--address A] [--port P] [--threads N] [limits] [storage] [config]\n"
         "                    [--room-ticket-key-file FILE] [--service-key-file FILE]\n"
         "       ninja-backend create-sentinel [storage] [config]\n"
         "       ninja-backend inspect ACCOUNT_ID [storage] [config]\n"
         "       ninja-backend grant-name ACCOUNT_ID NAME [storage] [config]\n"
         "       ninja-backend reserve-name NAME [ACCOUNT_ID...] [storage] [config]\n"
         "       ninja-backend create-account --custom-id ID [--name NAME] [storage] [config]\n"
         "       ninja-backend set-user-data ACCOUNT_ID KEY VALUE [storage] [config]\n"
         "       ninja-backend list-matches [COUNT] [storage] [config]\n"
         "storage: --database FILE (SQLite; default: backend.sqlite in the data folder)\n"
         "         --postgres CONNINFO (libpq connection string; or NINJA_BACKEND_POSTGRES;\n"
         "         give a password through PGPASSWORD or ~/.pgpass, not here)\n"
         "config:  --config title.json --deployment deployment.json (default: the assets folder)\n"
         "online:  --room-ticket-key-file FILE: the key shared with the room server, 64 hexadecimal\n"
         "         digits; without it room tickets are refused (not_configured)\n"
         "         --service-key-file FILE: the key the room server signs match results with, in the\n"
         "         same format; without it match settlements are refused (not_configured)\n"
         "limits:  --request-deadline SECONDS (a request's line, headers and body) --max-connections N\n"
         "         --max-connections-per-address N --trusted-proxy ADDRESS (repeatable; its\n"
         "         X-Forwarded-For names the client)\n"
         "defaults: --address 127.0.0.1 --port 47110 --threads 8 --request-deadline 10\n"
         "          --max-connections 1024 --max-connections-per-address 64, no trusted proxy\n";
}

}  // namespace services::backend
