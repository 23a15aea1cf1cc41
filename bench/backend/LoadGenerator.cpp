// Load generator for the backend server: seeds a database with many players holding a stage
// time, starts the real ninja-backend program on 127.0.0.1 over it, and measures sign-ins,
// purchases and leaderboard reads (from a position and around a player) for a bounded time
// each, with several client threads. Prints one table row per operation.
//
//   backend_load [--postgres CONNINFO] [--players N] [--seconds S] [--threads T]
//
// Without --postgres a temporary SQLite file is used. Every phase stops after S seconds; the
// server is stopped with SIGTERM at the end (SIGKILL if it does not stop).

#include <fcntl.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <nlohmann/json.hpp>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "services/backend/PostgresDatabase.h"
#include "services/backend/Secrets.h"
#include "services/backend/SqliteDatabase.h"
#include "services/backend/Store.h"

// Seeds a database, closes it, then lets a child server open the same storage and times requests
// against it. RunPhase drives four phases in turn; the last three need the tickets that main
// fetches after the first. Each phase leaves a PhaseResult, and the table is printed once the
// server has been stopped. Seed and the phases must build custom ids and account ids in the same
// way, or the requests name players that were not seeded.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using services::backend::Database;
using services::backend::Secrets;
using services::backend::SqlSession;

// The seconds hold for each phase, not for the whole run, and threads sets both the client threads
// here and the server's --threads. There has to be at least one player, because the phases draw
// numbers from 0 to players - 1.
struct Settings {
  std::string postgres;
  int players = 100000;
  double seconds = 5.0;
  int threads = 8;
};

// Seed stores the hash of this text and the sign-in requests send the text itself, so both sides
// must take it from here. Player 42 is "load-42".
std::string CustomId(int i) { return "load-" + std::to_string(i); }

// Accounts with a custom id, a stage-1 time, money for purchases and a display name.
void Seed(Database& db, int players) {
  // One write transaction spans all the rows, which spares a commit for each player.
  db.Transact(Database::Mode::Write, [&](SqlSession& s) {
    // The fixed seed repeats the same times from run to run with the same standard library, so
    // figures can be compared. The times are negative, which makes a shorter one the larger value:
    // -5000 ranks above -600000 in descending order.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> time(-600000, -5000);
    for (int i = 0; i < players; ++i) {
      // The large base keeps the ids equally long: player 42 is LOAD1000000000042. The phase that
      // reads around a player builds its ids with the same sum.
      const std::string id = "LOAD" + std::to_string(1000000000000LL + i);
      s.Exec("INSERT INTO accounts (id, display_name, name_key, created_at) VALUES (?, ?, ?, 0)",
             {id, "p" + std::to_string(i), "p" + std::to_string(i)});
      s.Exec("INSERT INTO credentials (kind, key_hash, account_id) VALUES ('custom', ?, ?)",
             {Secrets::Hash(CustomId(i)), id});
      // At the price of 1000 that the purchase phase sends, this balance covers 2,000,000
      // purchases by one player, so a phase does not run out of money.
      s.Exec("INSERT INTO balances (account_id, currency, amount) VALUES (?, 'GD', 2000000000)", {id});
      s.Exec("INSERT INTO balances (account_id, currency, amount) VALUES (?, 'SV', 0)", {id});
      s.Exec("INSERT INTO statistics (account_id, name, value, updated_at) VALUES (?, 'stage1', ?, 0)",
             {id, std::int64_t{time(random)}});
    }
  });
}

// The ninja-backend program as a child; its ready line gives the port.
class ServerProcess {
 public:
  // Starts the server with its stdout on a pipe and its stderr in the log file, then blocks until
  // the first line of output arrives. The object is complete only when a port has been read from
  // that line.
  ServerProcess(std::vector<std::string> args, const std::filesystem::path& log) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    // The list is taken by value because argv needs writable strings. The program name goes in
    // before the pointers are collected, as a later insert could move the strings they point to.
    args.insert(args.begin(), NINJA_BACKEND_EXECUTABLE);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) throw std::runtime_error("spawn");
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    // The parent's write end is closed by now, so a server that exits without printing gives end
    // of file here rather than an endless wait.
    std::FILE* out = ::fdopen(fds[0], "r");
    char line[512] = {};
    if (std::fgets(line, sizeof line, out) == nullptr) throw std::runtime_error("the server did not start");
    std::cmatch match;
    // Picks the digits between a colon and a space with an opening parenthesis: ":45123 (" gives
    // 45123. The server is started with port 0, so the number is known only from this line.
    if (!std::regex_search(line, match, std::regex(":(\\d+) \\(")))
      throw std::runtime_error(std::string("odd ready line: ") + line);
    port_ = std::stoi(match[1]);
    // This closes fds[0] too, since fdopen took it over.
    std::fclose(out);
  }
  // Asks the server to stop and polls for up to 100 rounds of 50 ms, about five seconds, before
  // killing it. With WNOHANG waitpid returns 0 while the child still runs; once it returns the pid
  // the child is also reaped. The last waitpid blocks, so a killed child does not stay behind as a
  // zombie.
  ~ServerProcess() {
    ::kill(pid_, SIGTERM);
    for (int i = 0; i < 100; ++i) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  int Port() const { return port_; }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

// The requests include those that failed. The latencies stay 0 when a phase made no request.
struct PhaseResult {
  std::string name;
  std::size_t requests = 0, errors = 0;
  double seconds = 0, p50 = 0, p99 = 0, max = 0;  // latencies in ms
};

// Runs `request` on every thread (each with its own keep-alive connection) until the time is
// up; a request returns true when the answer was the expected one.
PhaseResult RunPhase(const std::string& name, const Settings& settings, int port,
                     const std::function<bool(httplib::Client&, int thread, std::mt19937& random)>& request) {
  // Each thread appends to its own list, so timing needs no lock. The outer vector gets its full
  // size before the threads start and must not grow while they hold references into it.
  std::vector<std::vector<double>> latencies(static_cast<std::size_t>(settings.threads));
  std::atomic<std::size_t> errors{0};
  const auto start = Clock::now();
  // The threads check this shared end only between requests, so the last ones may run past it. The
  // phase's seconds are therefore measured after the join, which keeps the rate per second honest.
  const auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(settings.seconds));
  std::vector<std::thread> threads;
  for (int t = 0; t < settings.threads; ++t) {
    // The thread number is copied because the loop goes on changing t; the other captures are
    // references, valid until the join below.
    threads.emplace_back([&, t] {
      httplib::Client http("127.0.0.1", port);
      http.set_keep_alive(true);
      http.set_tcp_nodelay(true);
      http.set_read_timeout(10, 0);
      // Gives each thread its own sequence, the same in every run: the seeds are 1, 7920, 15839
      // and so on.
      std::mt19937 random(static_cast<unsigned>(t * 7919 + 1));
      auto& mine = latencies[static_cast<std::size_t>(t)];
      while (Clock::now() < end) {
        const auto before = Clock::now();
        const bool ok = request(http, t, random);
        // A failed request is timed as well, so a read timeout shows up in the latencies and not
        // only in the error count.
        mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
        if (!ok) ++errors;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  PhaseResult result;
  result.name = name;
  result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::vector<double> all;
  for (const auto& list : latencies) all.insert(all.end(), list.begin(), list.end());
  std::sort(all.begin(), all.end());
  result.requests = all.size();
  result.errors = errors;
  if (!all.empty()) {
    // The percentiles are picked by index from the sorted list, without interpolation. With 200
    // requests p50 is all[100], p99 is all[198] and the maximum is all[199].
    result.p50 = all[all.size() / 2];
    result.p99 = all[std::min(all.size() - 1, all.size() * 99 / 100)];
    result.max = all.back();
  }
  return result;
}

// Sends one JSON request and returns true only for status 200; no response at all, as after a
// timeout, counts as false. An empty ticket sends no Authorization header. The answer is written
// only on success, and a body that is not JSON gives a discarded value instead of an exception.
bool Posted(httplib::Client& http, const std::string& path, const nlohmann::json& body, const std::string& ticket,
            nlohmann::json* answer = nullptr) {
  httplib::Headers headers;
  if (!ticket.empty()) headers.emplace("Authorization", "Bearer " + ticket);
  auto response = http.Post(path, headers, body.dump(), "application/json");
  if (!response || response->status != 200) return false;
  if (answer != nullptr) *answer = nlohmann::json::parse(response->body, nullptr, false);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i], value = argv[i + 1];
    if (flag == "--postgres")
      settings.postgres = value;
    else if (flag == "--players")
      settings.players = std::stoi(value);
    else if (flag == "--seconds")
      settings.seconds = std::stod(value);
    else if (flag == "--threads")
      settings.threads = std::stoi(value);
    else {
      std::cerr << "usage: backend_load [--postgres CONNINFO] [--players N] [--seconds S] [--threads T]\n";
      return 2;
    }
  }
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("backend-load-" + Secrets::RandomHex(4));
  std::filesystem::create_directories(dir);
  std::vector<std::string> storage;
  std::string schema;
  // Declared outside the try block because the schema is dropped through it at the very end. It
  // stays null for SQLite.
  std::unique_ptr<services::backend::PostgresDatabase> admin;
  try {
    std::unique_ptr<Database> db;
    if (settings.postgres.empty()) {
      db = std::make_unique<services::backend::SqliteDatabase>(dir / "backend.sqlite");
      storage = {"--database", (dir / "backend.sqlite").string()};
    } else {
      // A schema of its own keeps this run's tables apart from whatever else the database holds.
      schema = "load_" + Secrets::RandomHex(4);
      admin = std::make_unique<services::backend::PostgresDatabase>(settings.postgres, 1);
      admin->Transact(Database::Mode::Write, [&](SqlSession& s) { s.Exec("CREATE SCHEMA " + schema); });
      // The search path travels inside the connection string, so the seeding connections and the
      // server both land in the new schema. The appended text fits a CONNINFO of key=value pairs,
      // not a URI.
      const std::string conninfo = settings.postgres + " options='-c search_path=" + schema + "'";
      db = std::make_unique<services::backend::PostgresDatabase>(conninfo, 2);
      storage = {"--postgres", conninfo};
    }
    db->Migrate();
    const auto seedStart = Clock::now();
    Seed(*db, settings.players);
    // Closes the seeding connections before the server opens the same storage; the printed seeding
    // time includes this.
    db.reset();
    std::cerr << "seeded " << settings.players << " players in "
              << std::chrono::duration<double>(Clock::now() - seedStart).count() << " s\n";

    // Every client thread connects from 127.0.0.1, and a phase's connections may still be
    // closing when the next phase opens its own: the per-address limit leaves room for both.
    std::vector<std::string> args{"--port",
                                  "0",
                                  "--threads",
                                  std::to_string(settings.threads),
                                  "--max-connections-per-address",
                                  std::to_string(2 * settings.threads + 8)};
    args.insert(args.end(), storage.begin(), storage.end());
    std::vector<PhaseResult> results;
    {
      // The enclosing block stops the server at its end, before the table is printed and before
      // its storage is removed.
      ServerProcess server(args, dir / "server.log");
      const int port = server.Port();
      std::uniform_int_distribution<int> anyPlayer(0, settings.players - 1);

      results.push_back(
          RunPhase("sign-in (custom id)", settings, port, [&](httplib::Client& http, int, std::mt19937& r) {
            return Posted(http, "/v1/login/custom", {{"customId", CustomId(anyPlayer(r))}}, "");
          }));

      // One signed-in player per thread for the calls that need a session.
      std::vector<std::string> tickets, ids;
      // These sign-ins run one after another and are not timed. Thread t later uses tickets[t], so
      // the order of the list matters.
      for (int t = 0; t < settings.threads; ++t) {
        httplib::Client http("127.0.0.1", port);
        nlohmann::json answer;
        if (!Posted(http, "/v1/login/custom", {{"customId", CustomId(t)}}, "", &answer))
          throw std::runtime_error("sign-in");
        tickets.push_back(answer["sessionTicket"]);
        ids.push_back(answer["playerId"]);
      }
      const nlohmann::json exchange{{"itemId", "exchange"}, {"currency", "GD"}, {"price", 1000}};
      results.push_back(RunPhase("purchase", settings, port, [&](httplib::Client& http, int t, std::mt19937&) {
        return Posted(http, "/v1/purchase", exchange, tickets[static_cast<std::size_t>(t)]);
      }));
      results.push_back(RunPhase(
          "leaderboard from a position (20 rows)", settings, port, [&](httplib::Client& http, int t, std::mt19937& r) {
            // A start near the end leaves fewer than 20 rows to return; that still counts as a
            // success on status 200, as the rows are not looked at.
            return Posted(http, "/v1/leaderboard", {{"statistic", "stage1"}, {"start", anyPlayer(r)}, {"max", 20}},
                          tickets[static_cast<std::size_t>(t)]);
          }));
      results.push_back(RunPhase(
          "leaderboard around a player (5 rows)", settings, port, [&](httplib::Client& http, int t, std::mt19937& r) {
            const std::string player = "LOAD" + std::to_string(1000000000000LL + anyPlayer(r));
            return Posted(http, "/v1/leaderboard/around", {{"statistic", "stage1"}, {"playerId", player}, {"max", 5}},
                          tickets[static_cast<std::size_t>(t)]);
          }));
    }
    std::printf("| storage | operation | requests | errors | per second | p50 ms | p99 ms | max ms |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    for (const PhaseResult& r : results) {
      std::printf("| %s | %s | %zu | %zu | %.0f | %.2f | %.2f | %.2f |\n",
                  settings.postgres.empty() ? "SQLite" : "PostgreSQL", r.name.c_str(), r.requests, r.errors,
                  static_cast<double>(r.requests) / r.seconds, r.p50, r.p99, r.max);
    }
  } catch (const std::exception& error) {
    std::cerr << "backend_load: " << error.what() << "\n";
    return 1;
  }
  // By now the server has stopped and the seeding handle is closed, so none of this run's own
  // connections still uses the tables being dropped.
  if (admin)
    admin->Transact(Database::Mode::Write, [&](SqlSession& s) { s.Exec("DROP SCHEMA " + schema + " CASCADE"); });
  std::filesystem::remove_all(dir);
  return 0;
}
