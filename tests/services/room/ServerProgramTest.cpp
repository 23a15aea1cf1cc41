// The built program, run as the play script runs it: it reads its ticket key, binds, says it is
// ready, serves a client over UDP, keeps room for others when one address crowds it, and stops
// cleanly on SIGTERM.

#include <enet/enet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <string>
#include <vector>

#include "protocol/MessageCodec.h"
#include "tests/services/room/EnetCrowd.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/room/TestTickets.h"

// POSIX leaves the declaration of this variable to the program; it is passed on so that the server
// starts with the test's environment.
extern char** environ;

namespace roomserver {
namespace {

using Clock = std::chrono::steady_clock;

// The test key in a file, written as an operator would: split over lines.
const std::string& KeyFile() {
  // Both are built on the first call and kept until the test program ends, folder before path
  // because path's initialiser writes into it.
  static const test_support::ScratchFolder folder("ninja-room-key");
  static const std::string path = [] {
    const std::string hex = test_support::TestTicketKeyText();
    // The 64 digits are cut after 32, with spaces and line ends around them, so the server has to
    // skip white space to read the key at all.
    folder.Write("room-ticket.key", "  " + hex.substr(0, 32) + "\n" + hex.substr(32) + "\n");
    return folder.Path("room-ticket.key").string();
  }();
  return path;
}

// The program with its stderr on a pipe; with the test key unless `withKey` is false.
class ServerProcess {
 public:
  explicit ServerProcess(std::vector<std::string> args, bool withKey = true) {
    if (withKey) args.insert(args.begin(), {"--room-ticket-key-file", KeyFile()});
    int fds[2];
    // pid_ and output_ stay at -1 when the pipe fails: Started() then says no and the destructor
    // has nothing to end or close.
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    args.insert(args.begin(), NINJA_ROOM_SERVER_PROGRAM);
    // The pointers lead into the strings of args, so args must not change from here until the
    // program is spawned. posix_spawn finds the end of the list by the null pointer.
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, NINJA_ROOM_SERVER_PROGRAM, &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The child has its own copy of the write end. Were this one left open, the pipe would never
    // report its end after the program stops.
    close(fds[1]);
    output_ = fds[0];
    // Without this, read in WaitFor could block past its deadline when poll has run out with
    // nothing to read.
    fcntl(output_, F_SETFL, O_NONBLOCK);
  }
  ~ServerProcess() {
    // A test that gives up early still leaves no process behind. The check is needed, as kill with
    // -1 addresses every process the user may signal.
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (output_ >= 0) close(output_);
  }

  // Reads output until a line contains `text` or `seconds` pass; the whole output so far.
  bool WaitFor(const std::string& text, double seconds) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < deadline) {
      // The whole log is searched, not the latest piece: the text may have come in an earlier call
      // or be split over two reads.
      if (log.find(text) != std::string::npos) return true;
      pollfd fd{output_, POLLIN, 0};
      poll(&fd, 1, 50);
      char buffer[4096];
      const ssize_t n = read(output_, buffer, sizeof buffer);
      if (n > 0) log.append(buffer, static_cast<std::size_t>(n));
    }
    // The last read may have brought the text just as the time ran out.
    return log.find(text) != std::string::npos;
  }

  // Exit status after SIGTERM, or -1 when it does not stop within `seconds`.
  int Terminate(double seconds) {
    kill(pid_, SIGTERM);
    return Wait(seconds);
  }
  // Exit status, or -1 when it has not ended within `seconds`.
  int Wait(double seconds) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < deadline) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        // The child is reaped and its number may be given to another process, so the destructor
        // must not kill it.
        pid_ = -1;
        // Called for what it reads, not for its result: the last lines written before the end go
        // into log. A program that does not say it stopped costs the full half second.
        WaitFor("stopped", 0.5);
        // As in a shell, death by a signal gives 128 plus its number, so SIGKILL (9) reads as 137
        // and cannot pass for an exit status of 0, 1 or 2.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      usleep(20000);
    }
    return -1;
  }

  bool Started() const { return pid_ > 0; }
  std::string log;

 private:
  pid_t pid_ = -1;
  int output_ = -1;
};

// The port from the ready line, or 0.
std::uint16_t PortOf(const ServerProcess& server) {
  std::smatch match;
  if (!std::regex_search(server.log, match, std::regex("listening on 127\\.0\\.0\\.1:([0-9]+)"))) return 0;
  return static_cast<std::uint16_t>(std::stoi(match[1]));
}

// Connects `host` to the server at `port` as `nickname`; true once welcomed (within 10 s).
bool ConnectAndHello(ENetHost* host, std::uint16_t port, const std::string& nickname) {
  ENetAddress address{};
  enet_address_set_host_ip(&address, "127.0.0.1");
  address.port = port;
  ENetPeer* peer = enet_host_connect(host, &address, 2, 0);
  if (peer == nullptr) return false;
  bool welcomed = false;
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  ENetEvent event;
  // enet_host_service also does the sending, so the connection request and the Hello leave in the
  // course of this loop.
  while (!welcomed && Clock::now() < deadline) {
    if (enet_host_service(host, &event, 20) <= 0) continue;
    if (event.type == ENET_EVENT_TYPE_CONNECT) {
      const auto packet = protocol::EncodePacket(
          protocol::Hello{protocol::PROTOCOL_VERSION, "1.0", test_support::TestTicket(nickname)});
      // ENet copies the bytes into its own packet, so the local one may go out of scope before
      // they are sent.
      enet_peer_send(peer, 0, enet_packet_create(packet.data(), packet.size(), ENET_PACKET_FLAG_RELIABLE));
    } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
      welcomed = welcomed || testing::CarriesWelcome(*event.packet);
      enet_packet_destroy(event.packet);
    } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
      return false;
    }
  }
  return welcomed;
}

TEST(ServerProgramTest, ServesOverUdpAndStopsOnSigterm) {
  ServerProcess server({"--port", "0", "--address", "127.0.0.1"});
  ASSERT_TRUE(server.Started());
  ASSERT_TRUE(server.WaitFor("ready: listening on 127.0.0.1:", 10)) << server.log;
  const std::uint16_t port = PortOf(server);
  ASSERT_NE(port, 0) << server.log;

  ASSERT_EQ(enet_initialize(), 0);
  ENetHost* host = enet_host_create(nullptr, 1, 2, 0, 0);
  ASSERT_NE(host, nullptr);
  const bool welcomed = ConnectAndHello(host, port, "program-test");
  EXPECT_TRUE(welcomed) << server.log;
  EXPECT_TRUE(server.WaitFor("'program-test' connected", 5)) << server.log;

  // SIGTERM: the client hears ServerShutdown and the program exits with 0.
  EXPECT_EQ(server.Terminate(10), 0) << server.log;
  enet_uint32 reason = 0;
  ENetEvent event;
  const auto until = Clock::now() + std::chrono::seconds(5);
  // The program has already ended; its disconnect message is read from the client's socket when
  // the host is serviced here. A connection that merely times out carries 0, so it is not taken
  // for a reason.
  while (reason == 0 && Clock::now() < until) {
    if (enet_host_service(host, &event, 20) > 0 && event.type == ENET_EVENT_TYPE_DISCONNECT) reason = event.data;
  }
  EXPECT_EQ(reason, static_cast<enet_uint32>(protocol::DisconnectReason::ServerShutdown));
  EXPECT_NE(server.log.find("stopped"), std::string::npos) << server.log;
  EXPECT_EQ(server.log.find(test_support::TestTicketKeyText().substr(0, 16)), std::string::npos) << "the key is logged";
  enet_host_destroy(host);
}

// Without a readable key of 64 hexadecimal digits the program does not run.
TEST(ServerProgramTest, AMissingOrDamagedTicketKeyStopsTheProgram) {
  const test_support::ScratchFolder folder("ninja-room-bad-key");
  // short.key holds 62 digits; not-hex.key has the right length of 64 but starts with two letters
  // that are no hexadecimal digits. Each breaks one rule, so both rules have to be checked.
  folder.Write("short.key", test_support::TestTicketKeyText().substr(2));
  folder.Write("not-hex.key", "zz" + test_support::TestTicketKeyText().substr(2));
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"--port", "0"}, "--room-ticket-key-file is required"},
      {{"--port", "0", "--room-ticket-key-file", folder.Path("absent.key").string()},
       "cannot read the room ticket key file"},
      {{"--port", "0", "--room-ticket-key-file", folder.Path("short.key").string()},
       "does not hold 64 hexadecimal digits"},
      {{"--port", "0", "--room-ticket-key-file", folder.Path("not-hex.key").string()},
       "does not hold 64 hexadecimal digits"},
  };
  for (const Case& c : cases) {
    ServerProcess server(c.args, false);
    EXPECT_TRUE(server.WaitFor(c.message, 10)) << server.log;
    // 2 is the status for arguments or files refused at the start; a port that is already taken
    // gives 1.
    EXPECT_EQ(server.Wait(10), 2) << c.message;
    EXPECT_EQ(server.log.find("ready:"), std::string::npos) << server.log;
  }
}

// The match flags: a damaged finish times file, a backend without its key or of another form
// stop the program; without a backend it says once that matches are not paid.
TEST(ServerProgramTest, TheMatchFlagsAreCheckedAtTheStart) {
  const test_support::ScratchFolder folder("ninja-room-match-flags");
  folder.Write("times.json", R"({"minimumSeconds": {"Racing/1": "soon"}})");
  folder.Write("good-times.json", R"({"minimumSeconds": {"Racing/1": 9.5}})");
  folder.Write("service.key", test_support::TestTicketKeyText());
  folder.Write("short.key", "abc");
  const std::string times = folder.Path("times.json").string();
  const std::string key = folder.Path("service.key").string();
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"--finish-times-file", times}, "\"minimumSeconds\" of \"Racing/1\" must be a number of seconds"},
      {{"--finish-times-file", folder.Path("absent.json").string()}, "the finish times file cannot be read"},
      {{"--backend-url", "http://127.0.0.1:9"}, "--backend-url and --service-key-file go together"},
      {{"--service-key-file", key}, "--backend-url and --service-key-file go together"},
      {{"--backend-url", "ftp://host", "--service-key-file", key}, "is not a backend URL of the form http://host:port"},
      {{"--backend-url", "http://127.0.0.1:9", "--service-key-file", folder.Path("short.key").string()},
       "the service key file '"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"--port", "0"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // The ticket key is added here, so the match flags are left as the reason to stop.
    ServerProcess server(args);
    EXPECT_TRUE(server.WaitFor(c.message, 10)) << server.log;
    EXPECT_EQ(server.Wait(10), 2) << c.message;
    EXPECT_EQ(server.log.find("ready:"), std::string::npos) << server.log;
  }

  ServerProcess unpaid({"--port", "0", "--finish-times-file", folder.Path("good-times.json").string()});
  EXPECT_TRUE(unpaid.WaitFor("ready:", 10)) << unpaid.log;
  // Searched without waiting, so this line has to be in log by the time the ready line is.
  EXPECT_NE(unpaid.log.find("matches are not paid: no --backend-url is given"), std::string::npos) << unpaid.log;
  EXPECT_EQ(unpaid.Terminate(10), 0);

  ServerProcess paid({"--port", "0", "--backend-url", "http://127.0.0.1:9", "--service-key-file", key});
  EXPECT_TRUE(paid.WaitFor("ready:", 10)) << paid.log;
  EXPECT_NE(paid.log.find("matches are reported to http://127.0.0.1:9"), std::string::npos) << paid.log;
  EXPECT_EQ(paid.Terminate(10), 0);
  // service.key was written with the same digits as the ticket key, so this one search covers both
  // keys. The first 16 digits are enough to find a key that was logged cut short.
  EXPECT_EQ(paid.log.find(test_support::TestTicketKeyText().substr(0, 16)), std::string::npos) << "the key is logged";
}

TEST(ServerProgramTest, BadArgumentsAndABusyPortAreReported) {
  ServerProcess badFlag({"--port", "seventy"});
  ASSERT_TRUE(badFlag.WaitFor("bad value for --port", 10)) << badFlag.log;
  EXPECT_EQ(badFlag.Wait(10), 2);

  // Port 0 lets the system choose a free port, which stays taken while first runs; the second
  // server asks for it by number.
  ServerProcess first({"--port", "0"});
  ASSERT_TRUE(first.WaitFor("ready:", 10)) << first.log;
  std::smatch match;
  // match refers to characters inside first.log, so nothing may read more output into first until
  // match[1] has been used.
  ASSERT_TRUE(std::regex_search(first.log, match, std::regex(":([0-9]+) \\(UDP")));
  ServerProcess second({"--port", match[1]});
  EXPECT_TRUE(second.WaitFor("cannot start", 10)) << second.log;
  EXPECT_EQ(second.Wait(10), 1);
  EXPECT_EQ(first.Terminate(10), 0);
}

// One process on 127.0.0.2 keeps 60 connections going that say Hello and ping; a server with
// room for eight clients and four per address still welcomes a client from 127.0.0.1.
TEST(ServerProgramTest, OneAddressCannotFillTheServer) {
  ServerProcess server({"--port", "0", "--max-clients", "8", "--max-clients-per-address", "4"});
  ASSERT_TRUE(server.WaitFor("ready: listening on 127.0.0.1:", 10)) << server.log;
  const std::uint16_t port = PortOf(server);
  ASSERT_NE(port, 0) << server.log;
  ASSERT_EQ(enet_initialize(), 0);

  testing::EnetCrowd crowd("127.0.0.2", port, 60, true);
  ASSERT_TRUE(crowd.Started());
  // The crowd has to hold its full share before the local client tries, or that client's welcome
  // would prove nothing. With four of the eight places taken and further connections refused, four
  // places are left for other addresses.
  ASSERT_TRUE(crowd.WaitUntil([&] { return crowd.Welcomed() >= 4; }, 10));
  EXPECT_TRUE(crowd.WaitUntil([&] { return crowd.Closed(protocol::DisconnectReason::TooManyConnections) > 0; }, 10));

  ENetHost* host = enet_host_create(nullptr, 1, 2, 0, 0);
  ASSERT_NE(host, nullptr);
  EXPECT_TRUE(ConnectAndHello(host, port, "local-player")) << server.log;
  EXPECT_TRUE(server.WaitFor("'local-player' connected", 5)) << server.log;
  EXPECT_TRUE(server.WaitFor("(TooManyConnections): 4 connections from 127.0.0.2 already", 5)) << server.log;
  enet_host_destroy(host);
}

}  // namespace
}  // namespace roomserver
