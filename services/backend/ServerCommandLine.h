#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "services/backend/GuardedHttpServer.h"

namespace services::backend {

// The ninja-backend command line: the server (default) or one administration command.
struct ServerCommandLine {
  enum class Command {
    Serve,
    CreateSentinel,
    Inspect,
    GrantName,
    ReserveName,
    CreateAccount,
    SetUserData,
    ListMatches,
    Help
  };

  Command command = Command::Serve;
  std::string address = "127.0.0.1";
  int port = 47110;
  std::size_t threads = 8;              // requests worked on at once: the database connections are threads + 2
  ConnectionLimits limits;              // --request-deadline, --max-connections[-per-address], --trusted-proxy
  std::filesystem::path database;       // SQLite file; empty: the default in the data folder
  std::string postgres;                 // libpq connection string; wins over `database`
  std::filesystem::path config;         // title.json; empty: the default
  std::filesystem::path deployment;     // deployment.json; empty: the default
  std::filesystem::path roomTicketKey;  // the room-ticket key's file; empty: online play not configured
  std::filesystem::path serviceKey;     // the room server's call key's file; empty: match settlements refused
  std::vector<std::string> arguments;   // the command's own positional arguments
  std::string customId, name;           // create-account

  // nullopt with `error` set for a bad line. NINJA_BACKEND_POSTGRES stands for --postgres
  // when neither --postgres nor --database is given.
  static std::optional<ServerCommandLine> Parse(const std::vector<std::string>& args, std::string& error);
  static std::string Usage();
};

}  // namespace services::backend
