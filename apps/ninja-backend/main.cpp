// The game-backend server, and its administration commands.

#include <signal.h>

#include <iostream>
#include <memory>

#include "services/backend/AdminCommands.h"
#include "services/backend/BackendServer.h"
#include "services/backend/DataPaths.h"
#include "services/backend/PostgresDatabase.h"
#include "services/backend/RoomTicketKeyFile.h"
#include "services/backend/ServerCommandLine.h"
#include "services/backend/ServerLog.h"
#include "services/backend/SqliteDatabase.h"

using namespace services::backend;

namespace {

// PostgreSQL wins when both databases are named; with neither, the default SQLite file is used.
// Both kinds are given the thread count plus two, so 8 threads pass 10.
std::unique_ptr<Database> OpenDatabase(const ServerCommandLine& line) {
  if (!line.postgres.empty()) return std::make_unique<PostgresDatabase>(line.postgres, line.threads + 2);
  const auto file = line.database.empty() ? DefaultDatabaseFile() : line.database;
  return std::make_unique<SqliteDatabase>(file, line.threads + 2);
}

int Serve(const ServerCommandLine& line, Store& store, const Database& database) {
  // The signals are taken by sigwait below, on this thread; the server's threads inherit the mask.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  // Blocked before the server is made: a thread started earlier would keep the signals unblocked,
  // and their default action would end the process without reaching Stop.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  BackendServer server(store, {.address = line.address, .port = line.port, .limits = line.limits});
  std::string error;
  if (!server.Start(error)) {
    std::cerr << "ninja-backend: " << error << "\n";
    return 1;
  }
  std::cout << "ninja-backend: ready on http://" << server.Address() << ":" << server.Port() << " ("
            << database.Describe() << ")" << std::endl;
  int received = 0;
  // A signal that came after the mask was set stays pending, so one sent during Start is taken
  // here at once.
  sigwait(&signals, &received);
  ServerLog::Info(std::string("stopping on ") + (received == SIGINT ? "SIGINT" : "SIGTERM"));
  // The store and the database belong to main and outlive this call, so the server stops while
  // both still exist.
  server.Stop();
  std::cout << "ninja-backend: stopped" << std::endl;
  return 0;
}

}  // namespace

// Exit codes: 0 for help and for a stop by signal, 2 for a wrong command line, 1 for a failed
// start or an exception; an administration command returns its own.
int main(int argc, char** argv) {
  std::string error;
  const auto line = ServerCommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!line) {
    std::cerr << "ninja-backend: " << error << "\n" << ServerCommandLine::Usage();
    return 2;
  }
  if (line->command == ServerCommandLine::Command::Help) {
    std::cout << ServerCommandLine::Usage();
    return 0;
  }
  try {
    TitleConfig config =
        TitleConfig::Load(line->config.empty() ? TitleConfig::DefaultTitleFile() : line->config,
                          line->deployment.empty() ? TitleConfig::DefaultDeploymentFile() : line->deployment);
    // Both keys go into the config before the store is made from it. Without its flag, a key stays
    // as Load left it.
    if (!line->roomTicketKey.empty()) {
      config.roomTicketKey = LoadRoomTicketKey(line->roomTicketKey);
      ServerLog::Info("room tickets: key loaded from " + line->roomTicketKey.string());
    }
    if (!line->serviceKey.empty()) {
      config.serviceKey = LoadServiceKey(line->serviceKey);
      ServerLog::Info("service calls: key loaded from " + line->serviceKey.string());
    }
    const auto database = OpenDatabase(*line);
    // Declared after the database it refers to, so it is destroyed first.
    Store store(*database, config);
    store.Prepare();
    if (line->command == ServerCommandLine::Command::Serve) return Serve(*line, store, *database);
    return RunAdminCommand(*line, store, std::cout, std::cerr);
  } catch (const std::exception& failure) {
    std::cerr << "ninja-backend: " << failure.what() << "\n";
    return 1;
  }
}
