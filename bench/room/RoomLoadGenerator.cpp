// Load generator for the room server: N simulated clients in rooms of six against the real
// server program on 127.0.0.1, each streaming three objects at 10 Hz and sending one remote call
// per second. It measures the relay latency (sender to receiver, through the server), the
// server's CPU and memory (from /proc), and the traffic per client. Every run is bounded in time.
//
//   room_load_generator [--clients 500,1000,2000] [--server-core 2] [--threads 8]
//                       [--warmup-s 3] [--measure-s 10] [--connect-rate 400]
//                       [--server PATH] [--server-arg FLAG --server-arg VALUE ...]
//                       [--phase aligned|spread]
//
// As the game client does, each simulated client writes its states on the room's ticks of its
// estimate of the server clock (every 100 ms, shifted by the room's phase), at the end of the
// first 60 Hz frame after the tick: the members of a room send within one frame of each other.
// "--phase spread" spreads every client's sends over the whole period instead (how clients
// sent before they followed the server clock).

#include <enet/enet.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/room_tickets/RoomTicket.h"
#include "protocol/ClientTransport.h"
#include "protocol/MessageCodec.h"
#include "protocol/StateSchedule.h"

// Runs one server process per requested client count, drives it from worker threads that each own
// an ENet host and whole rooms of clients, and prints a table row per run. RunOnce raises a shared
// flag for the measured window and another to end the run; the workers look at both between
// network passes. Latencies need no clock agreement, because sender and receiver live in this
// process and use the same clock: the sender puts its time into the message and the receiver
// subtracts it. Histograms and traffic totals are merged after the threads have been joined.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using protocol::Value;

// The delivered ratio in RunOnce uses the literals 3 and 5 (objects per client, other members of a
// room), so they have to change together with this constant and the next.
constexpr int ROOM_SIZE = 6;
constexpr int OBJECTS_PER_CLIENT = 3;
constexpr std::int64_t STATE_INTERVAL_US = 100000;  // 10 Hz
constexpr std::int64_t RPC_INTERVAL_US = 1000000;   // 1 Hz
constexpr std::int64_t PING_INTERVAL_US = 1000000;
constexpr std::int64_t FRAME_US = 16667;  // a 60 Hz frame: a client sends at the end of one
constexpr int HISTOGRAM_BUCKETS = 20000;  // 0.05 ms each, up to 1 s
constexpr double BUCKET_MS = 0.05;

// Zero point of NowUs. Counting from program start keeps the values small enough for the 32-bit
// stamp in SendDue, which holds about 2147 seconds of microseconds.
const Clock::time_point START = Clock::now();
std::string RoomName(int room) { return "load-" + std::to_string(room); }

// The ticket key of this run: written to a file the server reads, and signing every simulated
// client's ticket (each its own account).
struct TicketKeys {
  room_tickets::TicketKey key{};
  std::string file;

  TicketKeys() {
    // The key is parsed back from the same text that goes into the file, so both sides work with
    // the same key.
    const std::string text = room_tickets::NewTicketKeyText();
    key = *room_tickets::ParseTicketKey(text);
    file = "/tmp/room-load-ticket-" + std::to_string(getpid()) + ".key";
    std::ofstream(file) << text << "\n";
  }
  ~TicketKeys() { std::remove(file.c_str()); }

  std::string TicketFor(const std::string& name) const {
    // Wall-clock time, because a time counted from START would mean nothing to the server process.
    // The ticket carries a moment one hour ahead, in milliseconds since the Unix epoch.
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    return room_tickets::SignTicket({name, name, now + 3600 * 1000}, key);
  }
};

// Built on first use, which is in the ServerProcess constructor, so the file exists before the
// server starts. All runs share the one key, and the file is removed when the program exits
// normally. The initialisation of a local static is thread-safe, and the workers only read it.
const TicketKeys& Keys() {
  static const TicketKeys keys;
  return keys;
}
std::int64_t NowUs() { return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - START).count(); }

struct Options {
  // One run per entry, rounded down to whole rooms: 500 becomes 83 rooms, which is 498 clients.
  std::vector<int> clients{500, 1000, 2000};
  // The server is pinned to this core through taskset, which is why its CPU share is reported as a
  // percentage of one core.
  int serverCore = 2;
  int threads = 8;
  int warmupSeconds = 3;
  int measureSeconds = 10;
  std::string server = NINJA_ROOM_SERVER_PROGRAM;
  std::vector<std::string> serverArgs;  // more flags for the server (--server-arg X, repeated)
  int connectRate = 400;                // clients connecting per second, all workers together
  bool aligned = true;                  // sends on the server clock's ticks (false: spread over the period)
};

// ---------------------------------------------------------------------------------------
// The server process

class ServerProcess {
 public:
  ServerProcess(const Options& options, int maxClients) {
    int fds[2];
    // Without a pipe, pid_ and output_ stay -1. WaitForPort then finds nothing to read and returns
    // 0 after its 10 seconds.
    if (pipe(fds) != 0) return;
    // Every simulated client comes from 127.0.0.1: the per-address limit is the client limit.
    std::vector<std::string> args = {"taskset",
                                     "-c",
                                     std::to_string(options.serverCore),
                                     options.server,
                                     "--port",
                                     "0",
                                     "--max-clients",
                                     std::to_string(maxClients),
                                     "--max-clients-per-address",
                                     std::to_string(maxClients),
                                     "--stats-interval-s",
                                     "0",
                                     "--room-ticket-key-file",
                                     Keys().file};
    args.insert(args.end(), options.serverArgs.begin(), options.serverArgs.end());
    std::vector<char*> argv;
    // The pointers refer to the strings inside args, so args must not change from here until the
    // process is spawned.
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The server's stderr becomes the write end of the pipe; WaitForPort and Drain read the other
    // end.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    // taskset replaces itself with the server program, so pid_ is the server's own process id, and
    // the signals and /proc readings reach the server and not a wrapper.
    if (posix_spawnp(&pid_, "taskset", &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to give up its copy of the write end, or a read would never report the end of
    // the stream after the server exits.
    close(fds[1]);
    output_ = fds[0];
    // WaitForPort reads even when poll timed out, so the read must return at once. Only the read
    // end is changed; the server's own writes still block on a full pipe.
    fcntl(output_, F_SETFL, O_NONBLOCK);
  }
  ~ServerProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      // Allows 200 * 10 ms = 2 s for the server to end after SIGTERM before SIGKILL is sent.
      for (int i = 0; i < 200 && waitpid(pid_, nullptr, WNOHANG) == 0; ++i) usleep(10000);
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    // The drain thread is stopped only now, so output written during shutdown cannot block the
    // server. It is joined before the descriptor is closed, because it still polls it.
    stopDrain_.store(true);
    if (drain_.joinable()) drain_.join();
    if (output_ >= 0) close(output_);
  }

  // The port from the ready line, or 0 when it does not come within 10 s. From then on a thread
  // keeps reading the server's log so the server never blocks on a full pipe.
  int WaitForPort() {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    std::string log;
    std::smatch match;
    const std::regex ready("ready: listening on [0-9.]+:([0-9]+)");
    while (Clock::now() < deadline) {
      pollfd fd{output_, POLLIN, 0};
      poll(&fd, 1, 50);
      char buffer[4096];
      const ssize_t n = read(output_, buffer, sizeof buffer);
      if (n > 0) log.append(buffer, static_cast<std::size_t>(n));
      if (std::regex_search(log, match, ready)) {
        // From here on the drain thread is the only reader of the pipe. What was read up to this
        // point stays in the local log and does not reach tail_.
        drain_ = std::thread([this] { Drain(); });
        // The match holds iterators into log, so log must not be modified before the port is taken
        // out.
        return std::stoi(match[1]);
      }
    }
    std::fprintf(stderr, "the server did not start:\n%s\n", log.c_str());
    return 0;
  }

  // CPU seconds used so far (user + system).
  double CpuSeconds() const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The second field of the stat line is the command name in parentheses, which may itself
    // contain spaces or parentheses. Searching for the last ')' steps over it whatever it holds;
    // if the file cannot be read there is none, and the result is 0.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) return 0.0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long long utime = 0;
    unsigned long long stime = 0;
    // Counting starts at 3 because the text now begins with the third field. Fields 14 and 15 are
    // user and system time in clock ticks: 150 + 50 ticks at 100 ticks per second are 2.0 seconds.
    for (int i = 3; i <= 15 && fields >> field; ++i) {
      if (i == 14) utime = std::stoull(field);
      if (i == 15) stime = std::stoull(field);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
  }

  // Resident memory in KiB.
  long RssKiB() const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(in, line)) {
      // The number after the label is padded with blanks, which stol skips, and it stops before
      // the unit. A process that is gone has no such line, which gives 0.
      if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return 0;
  }

  pid_t Pid() const { return pid_; }

  std::string Tail() {
    // The drain thread appends to tail_ at the same time, so the copy is made under the lock.
    std::lock_guard lock(mutex_);
    return tail_;
  }

  // The end of what the server wrote since the ready line, for a report when a run fails.
  std::string DrainLog() {
    std::string log;
    {
      std::lock_guard lock(mutex_);
      log = tail_;
    }
    int status = 0;
    // Collects the exit status without waiting. Once that has happened the process id may be given
    // to another process, so pid_ is reset and the destructor sends no signal.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      log += "\n(the server ended: " +
             (WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                  : "exit " + std::to_string(WEXITSTATUS(status))) +
             ")";
      pid_ = -1;
    }
    return log;
  }

 private:
  void Drain() {
    char buffer[4096];
    while (!stopDrain_.load()) {
      pollfd fd{output_, POLLIN, 0};
      // The 50 ms timeout bounds how long the destructor waits for this thread to notice
      // stopDrain_.
      if (poll(&fd, 1, 50) <= 0) continue;
      const ssize_t n = read(output_, buffer, sizeof buffer);
      // Zero bytes mean that the write end is closed, so no more output can come.
      if (n == 0) break;
      if (n < 0) continue;
      std::lock_guard lock(mutex_);
      tail_.append(buffer, static_cast<std::size_t>(n));
      // Cutting down to 16 KiB only after 64 KiB is exceeded means the text is moved once in a
      // while and not on every read.
      if (tail_.size() > 64 * 1024) tail_.erase(0, tail_.size() - 16 * 1024);
    }
  }

  pid_t pid_ = -1;
  int output_ = -1;
  std::thread drain_;
  std::atomic<bool> stopDrain_{false};
  std::mutex mutex_;
  std::string tail_;
};

// ---------------------------------------------------------------------------------------
// Simulated clients

struct Histogram {
  // The extra last bucket takes everything from 1000 ms up, and negative values are clamped into
  // the first. A latency of 12.34 ms gives 12.34 / 0.05 = 246.8 and is counted in bucket 246.
  std::array<std::uint64_t, HISTOGRAM_BUCKETS + 1> counts{};
  std::uint64_t total = 0;
  double maxMs = 0.0;

  void Add(double ms) {
    const auto bucket =
        static_cast<std::size_t>(std::clamp(ms / BUCKET_MS, 0.0, static_cast<double>(HISTOGRAM_BUCKETS)));
    ++counts[bucket];
    ++total;
    maxMs = std::max(maxMs, ms);
  }
  void Merge(const Histogram& other) {
    for (std::size_t i = 0; i < counts.size(); ++i) counts[i] += other.counts[i];
    total += other.total;
    maxMs = std::max(maxMs, other.maxMs);
  }
  double Percentile(double p) const {
    // Looks for the bucket in which the running count first exceeds this rank: with 100 samples
    // and p = 0.5 that is the bucket of the 51st. The result is the bucket's upper edge, so a
    // sample in bucket 246 is reported as 12.35 ms. An empty histogram falls through to maxMs,
    // which is 0.
    const auto wanted = static_cast<std::uint64_t>(p * static_cast<double>(total));
    std::uint64_t seen = 0;
    for (std::size_t i = 0; i < counts.size(); ++i) {
      seen += counts[i];
      if (seen > wanted) return (static_cast<double>(i) + 1.0) * BUCKET_MS;
    }
    return maxMs;
  }
};

// One simulated player. It moves from connected to welcomed to joinSent to inRoom, and sends
// states, calls and pings only in the last stage. The three next...Us times are in local NowUs
// time, not server time.
struct SimClient {
  int index = 0;
  int room = 0;
  bool creator = false;
  ENetPeer* peer = nullptr;
  bool connected = false;
  bool welcomed = false;
  bool joinSent = false;
  bool inRoom = false;
  // Assigned by the server on joining; the view ids of the client's objects are derived from it.
  std::int32_t actor = 0;
  std::int64_t nextStateUs = 0;
  std::int64_t nextRpcUs = 0;
  std::int64_t nextPingUs = 0;
  bool dropped = false;
  // The server clock estimate: server time = local time + offset, from the sample with the
  // shortest round trip (the welcome first, round trip unknown).
  std::int64_t serverOffsetUs = 0;
  // Negative until the first Pong, so that the first valid sample replaces the estimate made from
  // the welcome.
  std::int64_t bestRoundTripUs = -1;
  std::int64_t frameLagUs = 0;  // from a tick to the end of the frame that sends
};

// One thread: one ENet host with the clients of whole rooms.
class Worker {
 public:
  // Rooms connect one after the other, `roomIntervalUs` apart.
  Worker(std::vector<int> rooms, std::uint16_t port, std::int64_t roomIntervalUs, bool aligned)
      : rooms_(std::move(rooms)), roomIntervalUs_(roomIntervalUs), aligned_(aligned) {
    address_.port = port;
    enet_address_set_host_ip(&address_, "127.0.0.1");
  }

  // Body of the worker thread. Apart from the atomic counters, it works on its clients without
  // locks, since a room is never split between workers.
  void Run(std::atomic<bool>& stop, std::atomic<bool>& measuring) {
    // A null address makes a host that only connects outwards, with one peer slot per client and
    // one to spare.
    host_ = enet_host_create(nullptr, rooms_.size() * ROOM_SIZE + 1, protocol::CHANNEL_COUNT, 0, 0);
    if (host_ == nullptr) {
      failed = true;
      return;
    }
    // All clients are added before the first one connects. Each peer keeps a pointer to its
    // SimClient, and a later growth of the vector would leave those pointers dangling.
    for (int room : rooms_) {
      for (int seat = 0; seat < ROOM_SIZE; ++seat) {
        SimClient client;
        client.index = room * ROOM_SIZE + seat;
        client.room = room;
        client.creator = seat == 0;
        clients_.push_back(client);
      }
    }
    const std::int64_t start = NowUs();
    std::size_t nextToConnect = 0;
    bool wasMeasuring = false;
    ENetEvent event;
    while (!stop.load(std::memory_order_relaxed)) {
      // The integer division gives all six seats of a room the same start time: clients 0 to 5 are
      // due at once, 6 to 11 one interval later. A pass that comes late connects everything that
      // is overdue.
      while (nextToConnect < clients_.size() &&
             NowUs() >= start + static_cast<std::int64_t>(nextToConnect / ROOM_SIZE) * roomIntervalUs_) {
        SimClient& client = clients_[nextToConnect++];
        client.peer = enet_host_connect(host_, &address_, protocol::CHANNEL_COUNT, 0);
        if (client.peer == nullptr) {
          failed = true;
          return;
        }
        client.peer->data = &client;
        // Spread each client's sends over the period (until it knows the server clock, when
        // aligned), and its frames over a frame.
        client.nextStateUs = NowUs() + (client.index * 7919) % STATE_INTERVAL_US;
        // Multiplying by a prime scatters neighbouring indexes, yet gives the same lag in every
        // run: client 3 gets 23757 % 16667 = 7090 microseconds.
        client.frameLagUs = (client.index * 7919) % FRAME_US;
        client.nextRpcUs = NowUs() + (client.index * 104729) % RPC_INTERVAL_US;
        client.nextPingUs = NowUs() + PING_INTERVAL_US;
      }
      const bool now = measuring.load(std::memory_order_relaxed);
      // ENet counts bytes from the creation of the host, so the totals are noted when the window
      // opens and subtracted when it closes, leaving connection and warm-up traffic out. The
      // 32-bit unsigned subtraction stays right if a counter wraps once in between.
      if (now && !wasMeasuring) {
        sentAtStart_ = host_->totalSentData;
        receivedAtStart_ = host_->totalReceivedData;
      }
      if (!now && wasMeasuring) {
        bytesSent = host_->totalSentData - sentAtStart_;
        bytesReceived = host_->totalReceivedData - receivedAtStart_;
      }
      wasMeasuring = now;
      // A plain copy for this thread, so Receive and SendDue see the same value throughout one
      // pass.
      measuring_ = now;
      // Waits at most 1 ms, so due sends and the two flags are looked at about every millisecond
      // when the network is quiet. The inner loop then takes the remaining queued events before
      // anything is sent.
      int result = enet_host_service(host_, &event, 1);
      while (result > 0) {
        Handle(event);
        result = enet_host_check_events(host_, &event);
      }
      SendDue();
      // Puts the packets just queued on the wire now; otherwise they would wait for the next
      // service call, and that wait would count as latency.
      enet_host_flush(host_);
    }
    // This form of disconnect raises no local event, so the planned end of a run does not add to
    // the dropped clients.
    for (SimClient& client : clients_) {
      if (client.connected) enet_peer_disconnect_now(client.peer, 0);
    }
    enet_host_flush(host_);
    enet_host_destroy(host_);
  }

  // These four getters read atomics because RunOnce calls them while the worker is still running.
  int InRoomCount() const { return inRoom_.load(); }
  int ConnectedCount() const { return connected_.load(); }
  int WelcomedCount() const { return welcomed_.load(); }
  int DroppedCount() const { return droppedClients_.load(); }

  Histogram stateLatency;
  Histogram rpcLatency;
  // Counts messages, not entries: each one carries a state for every object of the client.
  std::uint64_t statesSent = 0;
  std::uint64_t bytesSent = 0;
  std::uint64_t bytesReceived = 0;
  bool failed = false;

 private:
  template <class M>
  void Send(SimClient& client, const M& message, protocol::Channel channel = protocol::Channel::Reliable) {
    const std::vector<std::uint8_t> packet = protocol::EncodePacket(message);
    // Without the flag ENet neither resends a lost packet nor delivers one that arrives after a
    // newer one.
    const enet_uint32 flags = channel == protocol::Channel::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0;
    ENetPacket* enetPacket = enet_packet_create(packet.data(), packet.size(), flags);
    // ENet owns the packet after a successful send; after a failed one it still belongs to the
    // caller and has to be destroyed here.
    if (enet_peer_send(client.peer, static_cast<enet_uint8>(channel), enetPacket) != 0) enet_packet_destroy(enetPacket);
  }

  // Finds seat 0 of a room with a linear scan. The result is null only for a room that this worker
  // does not hold.
  SimClient* Creator(int room) {
    for (SimClient& client : clients_) {
      if (client.room == room && client.creator) return &client;
    }
    return nullptr;
  }

  void Handle(ENetEvent& event) {
    auto* client = static_cast<SimClient*>(event.peer->data);
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT:
        client->connected = true;
        ++connected_;
        Send(*client, protocol::Hello{protocol::PROTOCOL_VERSION, "load",
                                      Keys().TicketFor("sim" + std::to_string(client->index))});
        break;
      // ENet also reports a connection attempt that timed out this way, so the count can include
      // clients that never connected, and inRoom_ goes down only for those that had joined.
      case ENET_EVENT_TYPE_DISCONNECT:
        client->connected = false;
        client->dropped = true;
        if (client->inRoom) --inRoom_;
        client->inRoom = false;
        ++droppedClients_;
        break;
      case ENET_EVENT_TYPE_RECEIVE:
        Receive(*client, {event.packet->data, event.packet->dataLength});
        // Receive works on spans into the packet's memory, so the packet may be destroyed only
        // after it returns.
        enet_packet_destroy(event.packet);
        break;
      case ENET_EVENT_TYPE_NONE:
        break;
    }
  }

  void Receive(SimClient& client, std::span<const std::uint8_t> packet) {
    std::vector<std::span<const std::uint8_t>> bodies;
    std::string error;
    if (!protocol::SplitPacket(packet, bodies, error)) return;
    // One arrival time is used for all messages in the packet, so decoding the earlier ones does
    // not add to the latency of the later ones.
    const std::int64_t now = NowUs();
    for (auto body : bodies) {
      auto message = protocol::DecodeServerMessage(body, error);
      if (!message) continue;
      if (const auto* welcome = std::get_if<protocol::Welcome>(&*message)) {
        // A first estimate that treats the trip from the server as instant; it serves until a Pong
        // gives a measured one.
        client.serverOffsetUs = static_cast<std::int64_t>(welcome->serverTime) * 1000 - now;
        client.welcomed = true;
        ++welcomed_;
        // Only seat 0 creates the room. The other five are held back in SendDue until this client
        // is in it.
        if (client.creator) {
          protocol::CreateRoom create;
          create.name = RoomName(client.room);
          create.options.maxPlayers = ROOM_SIZE;
          Send(client, create);
          client.joinSent = true;
        }
      } else if (const auto* joined = std::get_if<protocol::JoinedRoom>(&*message)) {
        client.inRoom = true;
        client.actor = joined->actor;
        ++inRoom_;
        // A ninja and its thrown weapons, as the game makes them.
        const std::string nickname = "sim" + std::to_string(client.index);
        for (int i = 1; i <= OBJECTS_PER_CLIENT; ++i) {
          protocol::Instantiate object;
          // SendDue builds the same ids from actor and i for its states and calls, so the two
          // formulas must stay in step.
          object.viewId = client.actor * protocol::VIEW_ID_BLOCK + i;
          object.prefab = i == 1 ? "Ninja" : "Weapon";
          object.data = i == 1 ? protocol::ValueArray{Value(nickname), Value("Yusung")}
                               : protocol::ValueArray{Value(1.0f), Value("Kunai"), Value(nickname)};
          Send(client, object);
        }
      } else if (const auto* pong = std::get_if<protocol::Pong>(&*message)) {
        const std::int64_t roundTrip = now - static_cast<std::int64_t>(pong->clientTime);
        // A shorter round trip leaves less room for error in the estimate, and on a tie the newer
        // sample wins.
        if (roundTrip >= 0 && (client.bestRoundTripUs < 0 || roundTrip <= client.bestRoundTripUs)) {
          // Half the round trip is taken as the way back. A ping sent at 1,000,000 and answered at
          // 1,004,000 with server millisecond 50 gives 50,000 + 500 + 2,000 - 1,004,000 =
          // -951,500.
          client.bestRoundTripUs = roundTrip;
          // The server's millisecond is taken at its middle.
          client.serverOffsetUs = static_cast<std::int64_t>(pong->serverTime) * 1000 + 500 + roundTrip / 2 - now;
        }
      } else if (const auto* state = std::get_if<protocol::StateRelay>(&*message)) {
        if (!measuring_) continue;
        // Every entry carries its sender's stamp as the first value, so one message of three
        // entries adds three samples. What counts is arrival within the window, even if the state
        // was sent just before it opened.
        for (const protocol::StateEntry& entry : state->entries) {
          if (!entry.values.empty() && entry.values[0].GetInt() != nullptr) {
            stateLatency.Add(static_cast<double>(now - *entry.values[0].GetInt()) / 1000.0);
          }
        }
      } else if (const auto* call = std::get_if<protocol::RpcCall>(&*message)) {
        if (measuring_ && !call->args.empty() && call->args[0].GetInt() != nullptr) {
          rpcLatency.Add(static_cast<double>(now - *call->args[0].GetInt()) / 1000.0);
        }
      }
    }
  }

  void SendDue() {
    const std::int64_t now = NowUs();
    for (SimClient& client : clients_) {
      if (!client.connected) continue;
      // Checked on every pass until the creator has entered, because the room to be joined does
      // not exist before that; joinSent keeps the request from being repeated.
      if (!client.joinSent && client.welcomed && !client.creator) {
        SimClient* creator = Creator(client.room);
        if (creator != nullptr && creator->inRoom) {
          Send(client, protocol::JoinRoom{RoomName(client.room), ""});
          client.joinSent = true;
        }
      }
      if (!client.inRoom) continue;
      const auto stamp = static_cast<std::int32_t>(now);
      if (now >= client.nextStateUs) {
        // The first send falls on the scattered time set at connection, or at once if that has
        // passed; only the following ones are placed on the room's ticks.
        client.nextStateUs = NextStateUs(client, now);
        protocol::SendState state;
        for (int i = 1; i <= OBJECTS_PER_CLIENT; ++i) {
          // As a ninja writes it: facing, position, velocity (and the send time first).
          state.entries.push_back(
              {client.actor * protocol::VIEW_ID_BLOCK + i,
               {Value(stamp), Value(true), Value(protocol::Vec2f{1.5f, -3.25f}), Value(protocol::Vec2f{4.0f, 0.0f})}});
        }
        Send(client, state, protocol::Channel::Unreliable);
        if (measuring_) ++statesSent;
      }
      if (now >= client.nextRpcUs) {
        // Adding to the due time, and not to the present time, keeps the average at one call per
        // second. A client that reaches its room late sends the missed calls one per pass.
        client.nextRpcUs += RPC_INTERVAL_US;
        Send(client, protocol::SendRpc{client.actor * protocol::VIEW_ID_BLOCK + 1,
                                       "SetOwnerId",
                                       protocol::RpcTarget::Others,
                                       0,
                                       {Value(stamp)},
                                       0});
      }
      if (now >= client.nextPingUs) {
        client.nextPingUs += PING_INTERVAL_US;
        Send(client, protocol::Ping{static_cast<std::uint64_t>(now)});  // echoed: microseconds here
      }
    }
  }

  // When the client writes its states next, after writing them at `now`.
  std::int64_t NextStateUs(const SimClient& client, std::int64_t now) const {
    if (!aligned_) return client.nextStateUs + STATE_INTERVAL_US;
    // The phase depends only on the room name, so all members of a room get the same ticks without
    // exchanging anything.
    const std::int64_t phase = protocol::RoomStatePhase(RoomName(client.room), STATE_INTERVAL_US / 1000) * 1000;
    const std::int64_t tick =
        protocol::NextStateTick(now - client.frameLagUs + client.serverOffsetUs, STATE_INTERVAL_US, phase);
    // Turns the tick back into local time and adds the frame lag that was taken off before the
    // search. With an offset of 5,000,000 and a lag of 4,000, tick 6,120,000 is sent at local time
    // 1,124,000.
    return tick + client.frameLagUs - client.serverOffsetUs;
  }

  std::vector<int> rooms_;
  std::int64_t roomIntervalUs_;
  bool aligned_;
  ENetAddress address_{};
  ENetHost* host_ = nullptr;
  std::vector<SimClient> clients_;
  std::atomic<int> inRoom_{0};
  std::atomic<int> connected_{0};
  std::atomic<int> welcomed_{0};
  std::atomic<int> droppedClients_{0};
  bool measuring_ = false;
  enet_uint32 sentAtStart_ = 0;
  enet_uint32 receivedAtStart_ = 0;
};

// Figures for one table row. The defaults stand when the server does not start: zeros, and
// complete is false.
struct Result {
  int clients = 0;
  bool complete = false;  // every client reached its room and none was dropped
  double p50 = 0, p99 = 0, max = 0, rpcP99 = 0;
  double cpuPercent = 0;      // of one core
  double cpuUsPerClient = 0;  // server CPU microseconds per client per second
  double bytesPerClient = 0;  // UDP payload in + out per client per second (client side)
  double rssPerRoomKiB = 0;
  double rssPerClientKiB = 0;
  // Latency samples over expected ones: 100 messages with three entries for five receivers should
  // give 1500.
  double deliveredRatio = 0;  // states received / states that should arrive
  std::string status;         // the server's last status line, when it writes them
};

Result RunOnce(const Options& options, int clients) {
  Result result;
  result.clients = clients;
  const int rooms = clients / ROOM_SIZE;
  ServerProcess server(options, std::min(4000, clients + 16));
  const int port = server.WaitForPort();
  if (port == 0) return result;
  usleep(200000);
  // Baseline taken before any client connects, so the memory per room and per client covers only
  // the growth under load.
  const long rssIdle = server.RssKiB();

  // Never more threads than rooms, so no worker is left empty, and at least one, so the modulo
  // below never divides by zero.
  const int threads = std::max(1, std::min(options.threads, rooms));
  std::vector<std::vector<int>> assignment(static_cast<std::size_t>(threads));
  for (int room = 0; room < rooms; ++room) assignment[static_cast<std::size_t>(room % threads)].push_back(room);
  std::vector<std::unique_ptr<Worker>> workers;
  // Every worker starts one room per interval. With 8 threads and 400 clients per second that is
  // 1,000,000 * 6 * 8 / 400 = 120,000 microseconds, in which the workers together start 48
  // clients.
  const std::int64_t roomIntervalUs = 1000000LL * ROOM_SIZE * threads / std::max(1, options.connectRate);
  for (auto& list : assignment) {
    workers.push_back(
        std::make_unique<Worker>(list, static_cast<std::uint16_t>(port), roomIntervalUs, options.aligned));
  }
  std::atomic<bool> stop{false};
  std::atomic<bool> measuring{false};
  std::vector<std::thread> running;
  // The lambda refers to the element inside workers, so that vector must not grow while threads
  // are running.
  for (auto& worker : workers) running.emplace_back([&worker, &stop, &measuring] { worker->Run(stop, measuring); });

  auto inRooms = [&] {
    int total = 0;
    for (auto& worker : workers) total += worker->InRoomCount();
    return total;
  };
  // The time to connect everyone at the chosen rate plus 30 s: 2000 clients at 400 per second get
  // 35 s.
  const auto joinDeadline = Clock::now() + std::chrono::seconds(30 + clients / std::max(1, options.connectRate));
  while (inRooms() < rooms * ROOM_SIZE && Clock::now() < joinDeadline) usleep(50000);
  const bool everyoneIn = inRooms() == rooms * ROOM_SIZE;
  // An incomplete run is reported on stderr but still measured; its row is then marked "NO".
  if (!everyoneIn) {
    int connected = 0;
    int welcomed = 0;
    for (auto& worker : workers) {
      connected += worker->ConnectedCount();
      welcomed += worker->WelcomedCount();
    }
    for (std::size_t i = 0; i < workers.size(); ++i) {
      std::fprintf(stderr, "  worker %zu: %d connected, %d welcomed, %d in rooms, %d dropped%s\n", i,
                   workers[i]->ConnectedCount(), workers[i]->WelcomedCount(), workers[i]->InRoomCount(),
                   workers[i]->DroppedCount(), workers[i]->failed ? ", failed" : "");
    }
    const std::string log = server.DrainLog();
    std::fprintf(stderr, "%d clients: %d connected, %d welcomed, %d in rooms after the join phase; server log:\n%s\n",
                 clients, connected, welcomed, inRooms(),
                 log.substr(log.size() > 4000 ? log.size() - 4000 : 0).c_str());
  }
  std::this_thread::sleep_for(std::chrono::seconds(options.warmupSeconds));

  const double cpuStart = server.CpuSeconds();
  const auto measureStart = Clock::now();
  measuring.store(true);
  std::this_thread::sleep_for(std::chrono::seconds(options.measureSeconds));
  measuring.store(false);
  // The real length of the window is used for the rates, since a sleep may last longer than asked.
  const double seconds = std::chrono::duration<double>(Clock::now() - measureStart).count();
  const double cpu = server.CpuSeconds() - cpuStart;
  const long rssLoaded = server.RssKiB();
  {
    const std::string log = server.Tail();
    // Takes the last status line in the kept log, up to its line end or the end of the text;
    // without one the field stays empty.
    const std::size_t at = log.rfind("status: ");
    if (at != std::string::npos) {
      const std::size_t end = log.find('\n', at);
      result.status = log.substr(at, end == std::string::npos ? std::string::npos : end - at);
    }
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // workers note their byte counts
  // Must not come together with the end of measuring: a worker that left its loop before seeing
  // that change would keep its byte totals at 0.
  stop.store(true);
  for (auto& thread : running) thread.join();

  Histogram states;
  Histogram rpcs;
  std::uint64_t sent = 0;
  std::uint64_t bytes = 0;
  int dropped = 0;
  for (auto& worker : workers) {
    states.Merge(worker->stateLatency);
    rpcs.Merge(worker->rpcLatency);
    sent += worker->statesSent;
    bytes += worker->bytesSent + worker->bytesReceived;
    dropped += worker->DroppedCount();
  }
  const int present = rooms * ROOM_SIZE;
  result.clients = present;
  result.complete = everyoneIn && dropped == 0;
  result.p50 = states.Percentile(0.50);
  result.p99 = states.Percentile(0.99);
  result.max = states.maxMs;
  result.rpcP99 = rpcs.Percentile(0.99);
  result.cpuPercent = 100.0 * cpu / seconds;
  // 2 CPU seconds over a 10 s window with 498 clients give about 402 microseconds per client per
  // second.
  result.cpuUsPerClient = 1e6 * cpu / seconds / present;
  result.bytesPerClient = static_cast<double>(bytes) / seconds / present;
  result.rssPerRoomKiB = static_cast<double>(rssLoaded - rssIdle) / rooms;
  result.rssPerClientKiB = static_cast<double>(rssLoaded - rssIdle) / present;
  // Each state message carries three entries to five receivers.
  result.deliveredRatio = sent == 0 ? 0.0 : static_cast<double>(states.total) / (static_cast<double>(sent) * 3 * 5);
  return result;
}

// Splits at commas, so "500,1000" gives two runs. An item that does not start with a number makes
// stoi throw, which ends the program.
std::vector<int> ParseList(const std::string& text) {
  std::vector<int> values;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) values.push_back(std::stoi(item));
  return values;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  // Arguments are read strictly in pairs, so passing a server flag with its value takes two
  // --server-arg pairs.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    const std::string value = argv[i + 1];
    if (flag == "--clients")
      options.clients = ParseList(value);
    else if (flag == "--server-core")
      options.serverCore = std::stoi(value);
    else if (flag == "--threads")
      options.threads = std::stoi(value);
    else if (flag == "--warmup-s")
      options.warmupSeconds = std::stoi(value);
    else if (flag == "--measure-s")
      options.measureSeconds = std::stoi(value);
    else if (flag == "--server")
      options.server = value;
    else if (flag == "--server-arg")
      options.serverArgs.push_back(value);
    else if (flag == "--connect-rate")
      options.connectRate = std::stoi(value);
    else if (flag == "--phase" && (value == "aligned" || value == "spread"))
      options.aligned = value == "aligned";
    else {
      // Also reached by --phase with a value other than the two accepted ones.
      std::fprintf(stderr, "unknown flag %s\n", flag.c_str());
      return 2;
    }
  }
  if (enet_initialize() != 0) return 1;
  std::printf(
      "| clients | rooms | in rooms | p50 ms | p99 ms | max ms | RPC p99 ms | delivered | server CPU %% | "
      "CPU µs/client/s | bytes/client/s | RSS KiB/room | RSS KiB/client |\n");
  std::printf("|---:|---:|:--:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
  int largestHeld = 0;
  for (int clients : options.clients) {
    const Result r = RunOnce(options, clients);
    std::printf("| %d | %d | %s | %.2f | %.2f | %.1f | %.2f | %.3f | %.1f | %.2f | %.0f | %.1f | %.1f |\n", r.clients,
                r.clients / ROOM_SIZE, r.complete ? "all" : "NO", r.p50, r.p99, r.max, r.rpcP99, r.deliveredRatio,
                r.cpuPercent, r.cpuUsPerClient, r.bytesPerClient, r.rssPerRoomKiB, r.rssPerClientKiB);
    if (!r.status.empty()) std::printf("|   | server: %s |\n", r.status.c_str());
    // Shows each finished row at once, even when the output goes to a file or pipe and the next
    // run takes long.
    std::fflush(stdout);
    // Keeps the maximum, so the order of the list does not matter. The number is the rounded one,
    // 498 for a request of 500.
    if (r.complete && r.p99 < 20.0 && r.deliveredRatio > 0.99) largestHeld = std::max(largestHeld, r.clients);
  }
  std::printf("\nlargest N held (all in rooms, p99 relay latency < 20 ms, > 99%% of states delivered): %d\n",
              largestHeld);
  return 0;
}
