/*
 * Runs the backend executable as a child process and checks it from outside, through its output,
 * its exit codes and its HTTP interface. Program starts the child and collects its output;
 * ProgramTest's Run uses it for commands that end by themselves, while the serving tests keep a
 * Program alive, wait for its ready line, talk to the port it names and stop it with a signal.
 * Output is read to its end before the exit code is collected. The runs of one test share a
 * database file, so a later command sees what an earlier one wrote.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <regex>
#include <thread>

#include "common/backend_api/MatchSettlement.h"
#include "common/room_tickets/RoomTicket.h"
#include "common/room_tickets/ServiceSignature.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/backend/BackendTestServer.h"

extern char** environ;

namespace services::backend::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The ninja-backend program as a child process with its output on a pipe.
class Program {
 public:
  explicit Program(std::vector<std::string> args) {
    // The executable goes first because by convention argv[0] is the program; posix_spawn below
    // also takes it as the path to run, with no search through PATH.
    args.insert(args.begin(), NINJA_BACKEND_EXECUTABLE);
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard output and standard error share the one pipe, so Line and Rest see log lines and
    // error messages in the order they were written.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    // These pointers lead into the strings of args, so args must not change or go away before
    // posix_spawn returns. The list ends with a null pointer, as an argv must.
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) throw std::runtime_error("spawn");
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    // The parent's copy of the write end is closed by now; while it stayed open, reading would
    // never reach the end of the output, even after the child exits. The stream takes over the
    // read end, so fclose in the destructor closes both.
    out_ = ::fdopen(pipeFds[0], "r");
  }
  ~Program() {
    // Still positive only when Wait was not called, for instance after a failed ASSERT. The child
    // is then killed and reaped so that it doesn't outlive the test.
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      Wait();
    }
    if (out_ != nullptr) std::fclose(out_);
  }

  // The next line of output; empty at the end.
  std::string Line() {
    // A line longer than 4095 characters comes back in pieces. A blank line comes back as "\n", so
    // an empty string really does mean the end.
    std::array<char, 4096> buffer{};
    return std::fgets(buffer.data(), buffer.size(), out_) != nullptr ? std::string(buffer.data()) : std::string();
  }
  // Blocks until the child's output is closed, normally by its exit, so a serving program has to
  // be signalled first.
  std::string Rest() {
    std::string all, line;
    while (!(line = Line()).empty()) all += line;
    return all;
  }
  // Call it after Rest: a child with much to print can block on a full pipe and would then never
  // exit. Clearing pid_ keeps the destructor from signalling a process id that is already reaped.
  int Wait() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    // A normal exit gives its own code; death by a signal gives 128 plus its number, as shells do,
    // so SIGKILL (9) reads as 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  // Only valid before Wait, which sets pid_ to -1: kill with -1 addresses every process the caller
  // may signal.
  void Signal(int signal) const { ::kill(pid_, signal); }

 private:
  pid_t pid_ = -1;
  std::FILE* out_ = nullptr;
};

class ProgramTest : public ::testing::Test {
 protected:
  std::vector<std::string> Storage() const { return {"--database", folder.Path("backend.sqlite").string()}; }
  // For commands that end by themselves; one that went on serving would keep Rest waiting. The
  // exit code goes to `code`, the combined output is returned.
  std::string Run(std::vector<std::string> args, int& code) const {
    std::vector<std::string> line = Storage();  // a later --database in `args` wins
    line.insert(line.end(), args.begin(), args.end());
    Program program(line);
    const std::string out = program.Rest();
    code = program.Wait();
    return out;
  }

  // GoogleTest builds a new fixture for each test, so tests don't share a database, but the runs
  // within one test do.
  test_support::ScratchFolder folder{"backend-program"};
};

TEST_F(ProgramTest, ServesUntilSigtermAfterAReadyLine) {
  for (int signal : {SIGTERM, SIGINT}) {
    // Port 0 lets the system pick a free port; the ready line is the only place the test learns
    // which.
    std::vector<std::string> args{"--port", "0"};
    for (const std::string& s : Storage()) args.push_back(s);
    Program program(args);
    // Here the ready line must be the very first output; the key tests below skip the log lines
    // that come before it.
    const std::string ready = program.Line();
    std::smatch match;
    ASSERT_TRUE(std::regex_search(ready, match, std::regex("ready on http://127\\.0\\.0\\.1:(\\d+) \\(SQLite ")))
        << ready;
    httplib::Client http("127.0.0.1", std::stoi(match[1]));
    const auto health = http.Get("/v1/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    program.Signal(signal);
    EXPECT_THAT(program.Rest(), HasSubstr("stopped"));
    // 0 shows that the program handled the signal: had SIGTERM (15) simply killed it, Wait would
    // give 143.
    EXPECT_EQ(program.Wait(), 0);
  }
}

TEST_F(ProgramTest, AdministrationCommandsWorkOnTheDatabase) {
  int code = -1;
  const std::string id = Run({"create-account", "--custom-id", "qa-1", "--name", "tamrix"}, code);
  ASSERT_EQ(code, 0) << id;
  // The command's output begins with the new player's id, 16 characters long; the rest is dropped.
  const std::string playerId = id.substr(0, 16);
  std::string out = Run({"inspect", playerId}, code);
  EXPECT_EQ(code, 0);
  EXPECT_THAT(out, HasSubstr("\"displayName\": \"tamrix\""));
  EXPECT_THAT(out, HasSubstr("\"Yusung\""));
  out = Run({"set-user-data", playerId, "IsTester", "True"}, code);
  EXPECT_EQ(code, 0) << out;
  EXPECT_THAT(Run({"inspect", playerId}, code), HasSubstr("\"IsTester\": \"True\""));
  out = Run({"inspect", "0000000000000000"}, code);
  EXPECT_EQ(code, 1);
  EXPECT_THAT(out, HasSubstr("account_not_found"));
  // The comma runs the command first and then yields the code it set, which checks the exit code
  // and ignores the output.
  EXPECT_EQ((Run({"reserve-name", "Shadow"}, code), code), 0);
  // This runs before create-sentinel, so the account must exist without that command. The value is
  // INT32_MIN, the same one RecordsTest expects in the sentinel's leaderboard row.
  out = Run({"inspect", "7E5D1A0C3B9F4E21"}, code);
  EXPECT_THAT(out, HasSubstr("\"stage14\": -2147483648"));
  EXPECT_EQ((Run({"create-sentinel"}, code), code), 0);
}

TEST_F(ProgramTest, ABadCommandLineOrConfigurationStopsWithAMessage) {
  int code = -1;
  std::string out = Run({"--port", "seventy"}, code);
  // A command line that can't be parsed gives 2 and the usage text; the failures below, met after
  // parsing, give 1.
  EXPECT_EQ(code, 2);
  EXPECT_THAT(out, HasSubstr("usage:"));
  // Valid JSON with nothing in it, so the refusal is about missing content, not syntax.
  folder.Write("title.json", "{}");
  out = Run({"--config", folder.Path("title.json").string()}, code);
  EXPECT_EQ(code, 1);
  EXPECT_THAT(out, HasSubstr("title.json"));
  // The database path is a folder: it cannot be opened.
  out = Run({"create-sentinel", "--database", folder.Path().string()}, code);
  EXPECT_EQ(code, 1);
}

// The key comes from the file the flag names: the server signs room tickets with it, logs
// where it came from but never the key; a damaged file stops the program before it serves.
TEST_F(ProgramTest, ARoomTicketKeyFileIsLoadedAndADamagedOneStopsTheProgram) {
  const std::string hex = room_tickets::NewTicketKeyText();
  // The spaces and the newline around the key check that the loader ignores surrounding
  // whitespace.
  folder.Write("room-ticket.key", "  " + hex + "\n");
  const std::string keyFile = folder.Path("room-ticket.key").string();
  std::vector<std::string> args{"--port", "0", "--room-ticket-key-file", keyFile};
  for (const std::string& s : Storage()) args.push_back(s);
  Program program(args);
  std::string output, line;
  std::smatch match;
  // Gathers the log lines up to the ready line, which stays in `line`. `match` points into that
  // string, so `line` must not change before the port is read from it. An empty `line` means the
  // program ended without becoming ready.
  while (!(line = program.Line()).empty() &&
         !std::regex_search(line, match, std::regex("ready on http://127\\.0\\.0\\.1:(\\d+)"))) {
    output += line;
  }
  ASSERT_FALSE(line.empty()) << output;
  EXPECT_THAT(output, HasSubstr("key loaded from " + keyFile));

  httplib::Client http("127.0.0.1", std::stoi(match[1]));
  auto post = [&](const char* path, const nlohmann::json& body, const std::string& ticket) {
    httplib::Headers headers;
    if (!ticket.empty()) headers.emplace("Authorization", "Bearer " + ticket);
    auto response = http.Post(path, headers, body.dump(), "application/json");
    // No response gives a null value and an unreadable body a discarded one, without an exception;
    // `contains` is false for both, so the ASSERTs below report the failure.
    return response ? nlohmann::json::parse(response->body, nullptr, false) : nlohmann::json();
  };
  const nlohmann::json signIn = post("/v1/login/custom", {{"customId", "online-1"}, {"createAccount", true}}, "");
  ASSERT_TRUE(signIn.contains("sessionTicket")) << signIn;
  const std::string session = signIn["sessionTicket"];
  // Has to come before the room ticket is requested, since the ticket carries the display name
  // checked below.
  post("/v1/profile/display-name", {{"displayName", "Kunai"}}, session);
  const nlohmann::json answer = post("/v1/room-ticket", nlohmann::json::object(), session);
  ASSERT_TRUE(answer.contains("roomTicket")) << answer;
  const std::int64_t nowMs =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  // Verified with the key text the test wrote, not with anything the server returned, so success
  // shows that the file's key did the signing.
  const auto check =
      room_tickets::VerifyTicket(answer["roomTicket"].get<std::string>(), *room_tickets::ParseTicketKey(hex), nowMs);
  EXPECT_EQ(check.problem, room_tickets::TicketProblem::None);
  EXPECT_EQ(check.ticket.accountId, signIn["playerId"]);
  EXPECT_EQ(check.ticket.displayName, "Kunai");
  program.Signal(SIGTERM);
  output += program.Rest();
  EXPECT_EQ(program.Wait(), 0);
  // Looking for only the first 16 characters also catches a key that was logged in part.
  EXPECT_THAT(output, Not(HasSubstr(hex.substr(0, 16))));

  int code = -1;
  // Cut to 40 characters, it still holds the 16 searched for below, so a message that quoted the
  // damaged content would be noticed.
  folder.Write("damaged.key", hex.substr(0, 40) + "\n");
  std::string out = Run({"--room-ticket-key-file", folder.Path("damaged.key").string()}, code);
  EXPECT_EQ(code, 1);
  EXPECT_THAT(out, HasSubstr(folder.Path("damaged.key").string() + ": is not a room-ticket key"));
  EXPECT_THAT(out, Not(HasSubstr(hex.substr(0, 16))));
  out = Run({"--room-ticket-key-file", folder.Path("missing.key").string()}, code);
  EXPECT_EQ(code, 1);
  EXPECT_THAT(out, HasSubstr("missing.key"));
}

// The room server's key comes from the file --service-key-file names: a settlement signed
// with it is paid, and list-matches shows it; a damaged file stops the program.
TEST_F(ProgramTest, AServiceKeyFileTakesSignedSettlementsAndListMatchesShowsThem) {
  namespace api = common::backend_api;
  const std::string hex = room_tickets::NewTicketKeyText();
  folder.Write("service.key", hex + "\n");
  const std::string keyFile = folder.Path("service.key").string();
  std::vector<std::string> args{"--port", "0", "--service-key-file", keyFile};
  for (const std::string& s : Storage()) args.push_back(s);
  Program program(args);
  std::string output, line;
  std::smatch match;
  while (!(line = program.Line()).empty() &&
         !std::regex_search(line, match, std::regex("ready on http://127\\.0\\.0\\.1:(\\d+)"))) {
    output += line;
  }
  ASSERT_FALSE(line.empty()) << output;
  EXPECT_THAT(output, HasSubstr("service calls: key loaded from " + keyFile));

  httplib::Client http("127.0.0.1", std::stoi(match[1]));
  const auto signIn =
      http.Post("/v1/login/custom", R"({"customId": "racer-1", "createAccount": true})", "application/json");
  ASSERT_TRUE(signIn);
  const std::string playerId = nlohmann::json::parse(signIn->body)["playerId"];
  // Only the first player is settled, so "X" needs no account.
  api::MatchSettlement settlement{"match-1", api::MatchKind::Racing, {{playerId, "racer", 0}, {"X", "x", 1}}, {}};
  settlement.settlements.push_back({playerId, api::Outcome::Place, 1, 0, 0, ""});
  // Serialized once, because the signature is made over this exact text and the same string must
  // be sent.
  const std::string body = api::ToJson(settlement).dump();
  // In seconds, unlike the milliseconds given to VerifyTicket above. The header and the signature
  // must carry the same value.
  const std::int64_t now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  const auto settled = http.Post(
      api::route::MATCH_SETTLE,
      {{api::header::SERVICE_TIME, std::to_string(now)},
       {api::header::SERVICE_SIGNATURE, room_tickets::SignServiceCall(*room_tickets::ParseTicketKey(hex), now, body)}},
      body, "application/json");
  ASSERT_TRUE(settled);
  EXPECT_EQ(settled->status, 200) << settled->body;
  program.Signal(SIGTERM);
  output += program.Rest();
  EXPECT_EQ(program.Wait(), 0);
  EXPECT_THAT(output, Not(HasSubstr(hex.substr(0, 16))));

  int code = -1;
  // A separate process after the server has exited, so the match must have been stored in the
  // database file.
  const std::string listed = Run({"list-matches"}, code);
  EXPECT_EQ(code, 0) << listed;
  EXPECT_THAT(listed, HasSubstr("match match-1 (racing, 2 players) began "));
  EXPECT_THAT(listed, HasSubstr("  " + playerId + " place 1: +50 silver at "));

  folder.Write("damaged.key", "not a key\n");
  std::string out = Run({"--service-key-file", folder.Path("damaged.key").string()}, code);
  EXPECT_EQ(code, 1);
  EXPECT_THAT(out, HasSubstr(folder.Path("damaged.key").string() + ": is not a service key"));
}

}  // namespace
}  // namespace services::backend::testing
