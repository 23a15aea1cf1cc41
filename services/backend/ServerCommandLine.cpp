#include "services/backend/ServerCommandLine.h"

#include <charconv>
#include <cstdlib>
#include <map>

namespace services::backend {
namespace {

struct CommandInfo {
  ServerCommandLine::Command command;
  std::size_t minArgs, maxArgs;
};

const std::map<std::string, CommandInfo>& Commands() {
  using C = ServerCommandLine::Command;
  static const std::map<std::string, CommandInfo> commands = {
      {"serve", {C::Serve, 0, 0}},
      {"create-sentinel", {C::CreateSentinel, 0, 0}},
      {"inspect", {C::Inspect, 1, 1}},
      {"grant-name", {C::GrantName, 2, 2}},
      {"reserve-name", {C::ReserveName, 1, 64}},
      {"create-account", {C::CreateAccount, 0, 0}},
      {"set-user-data", {C::SetUserData, 3, 3}},
  };
  return commands;
}

bool ParseNumber(const std::string& text, long long min, long long max, long long& out) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size() && out >= min && out <= max;
}

}  // namespace

std::optional<ServerCommandLine> ServerCommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
  ServerCommandLine line;
  bool commandSeen = false;
  std::size_t minArgs = 0, maxArgs = 0;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = arg + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string text;
    if (arg == "--help" || arg == "-h") {
      line.command = Command::Help;
      return line;
    } else if (arg == "--address") {
      if (!value(line.address)) return std::nullopt;
    } else if (arg == "--port") {
      long long port = 0;
      if (!value(text)) return std::nullopt;
      if (!ParseNumber(text, 0, 65535, port)) {
        error = "--port takes a number from 0 to 65535";
        return std::nullopt;
      }
      line.port = static_cast<int>(port);
    } else if (arg == "--threads") {
      long long threads = 0;
      if (!value(text)) return std::nullopt;
      if (!ParseNumber(text, 1, 256, threads)) {
        error = "--threads takes a number from 1 to 256";
        return std::nullopt;
      }
      line.threads = static_cast<std::size_t>(threads);
    } else if (arg == "--request-deadline") {
      long long seconds = 0;
      if (!value(text)) return std::nullopt;
      if (!ParseNumber(text, 1, 3600, seconds)) {
        error = "--request-deadline takes seconds from 1 to 3600";
        return std::nullopt;
      }
      line.limits.requestDeadline = std::chrono::seconds(seconds);
    } else if (arg == "--max-connections" || arg == "--max-connections-per-address") {
      long long count = 0;
      if (!value(text)) return std::nullopt;
      if (!ParseNumber(text, 1, 100000, count)) {
        error = arg + " takes a number from 1 to 100000";
        return std::nullopt;
      }
      (arg == "--max-connections" ? line.limits.maxConnections : line.limits.maxConnectionsPerAddress) =
          static_cast<std::size_t>(count);
    } else if (arg == "--trusted-proxy") {
      if (!value(text)) return std::nullopt;
      line.limits.trustedProxies.push_back(text);
    } else if (arg == "--database") {
      if (!value(text)) return std::nullopt;
      line.database = text;
    } else if (arg == "--postgres") {
      if (!value(line.postgres)) return std::nullopt;
    } else if (arg == "--config") {
      if (!value(text)) return std::nullopt;
      line.config = text;
    } else if (arg == "--deployment") {
      if (!value(text)) return std::nullopt;
      line.deployment = text;
    } else if (arg == "--custom-id") {
      if (!value(line.customId)) return std::nullopt;
    } else if (arg == "--name") {
      if (!value(line.name)) return std::nullopt;
    } else if (arg.rfind("--", 0) == 0) {
      error = "unknown option " + arg;
      return std::nullopt;
    } else if (!commandSeen) {
      auto it = Commands().find(arg);
      if (it == Commands().end()) {
        error = "unknown command " + arg;
        return std::nullopt;
      }
      commandSeen = true;
      line.command = it->second.command;
      minArgs = it->second.minArgs;
      maxArgs = it->second.maxArgs;
    } else {
      line.arguments.push_back(arg);
    }
  }
  if (line.arguments.size() < minArgs || line.arguments.size() > maxArgs) {
    error = "wrong number of arguments";
    return std::nullopt;
  }
  if (line.command == Command::CreateAccount && line.customId.empty()) {
    error = "create-account needs --custom-id";
    return std::nullopt;
  }
  if (line.postgres.empty() && line.database.empty()) {
    if (const char* env = std::getenv("NINJA_BACKEND_POSTGRES"); env != nullptr && *env != '\0') line.postgres = env;
  }
  return line;
}

std::string ServerCommandLine::Usage() {
  return "usage: ninja-backend [serve] [--address A] [--port P] [--threads N] [limits] [storage] [config]\n"
         "       ninja-backend create-sentinel [storage] [config]\n"
         "       ninja-backend inspect ACCOUNT_ID [storage] [config]\n"
         "       ninja-backend grant-name ACCOUNT_ID NAME [storage] [config]\n"
         "       ninja-backend reserve-name NAME [ACCOUNT_ID...] [storage] [config]\n"
         "       ninja-backend create-account --custom-id ID [--name NAME] [storage] [config]\n"
         "       ninja-backend set-user-data ACCOUNT_ID KEY VALUE [storage] [config]\n"
         "storage: --database FILE (SQLite; default: backend.sqlite in the data folder)\n"
         "         --postgres CONNINFO (libpq connection string; or NINJA_BACKEND_POSTGRES;\n"
         "         give a password through PGPASSWORD or ~/.pgpass, not here)\n"
         "config:  --config title.json --deployment deployment.json (default: the assets folder)\n"
         "limits:  --request-deadline SECONDS (a request's line, headers and body) --max-connections N\n"
         "         --max-connections-per-address N --trusted-proxy ADDRESS (repeatable; its\n"
         "         X-Forwarded-For names the client)\n"
         "defaults: --address 127.0.0.1 --port 47110 --threads 8 --request-deadline 10\n"
         "          --max-connections 1024 --max-connections-per-address 64, no trusted proxy\n";
}

}  // namespace services::backend
