#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "engine/core/Engine.h"
#include "platform/multiplayer/MultiplayerClient.h"
#include "platform/multiplayer/MultiplayerService.h"
#include "protocol/ClientTransport.h"
#include "services/room/EnetRoomServer.h"
#include "services/room/LoopbackNetwork.h"
#include "tests/support/Frame.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/room/RoomLog.h"
#include "tests/support/room/TestTickets.h"

namespace test_support {

// How the clients of a ClientRoom reach the room server.
enum class Transport {
  InMemory,  // roomserver::LoopbackNetwork: deterministic, its clock moves FRAME per step
  Enet,      // roomserver::EnetRoomServer on its own thread on a free loopback port: real sockets, real time
};

// "InMemory" or "Enet": the case names of a test run over both transports
// (INSTANTIATE_TEST_SUITE_P(..., ::testing::Values(Transport::InMemory, Transport::Enet), TransportName)).
std::string TransportName(const ::testing::TestParamInfo<Transport>& info);

// One game client of a ClientRoom: a headless engine with a settings file of its own and the
// engine's multiplayer service, pointed at the room's server and clock. A test that keeps more
// per client (a recorder, its ninja) derives from it and names its type in AddClient.
class RoomClient {
 public:
  virtual ~RoomClient() = default;

  engine::Engine& E() const { return *engine_; }
  platform::multiplayer::MultiplayerService& S() const { return *service_; }
  // Puts bytes straight onto the client's current connection (reliable channel), past every
  // check of the service: for messages the game would never send. Nothing when not connected.
  void SendRaw(std::vector<std::uint8_t> bytes) const;

 private:
  friend class ClientRoom;

  ScratchFolder scratch_{"ninja-room-client"};  // holds settings.json; outlives the engine
  std::unique_ptr<engine::Engine> engine_;
  platform::multiplayer::MultiplayerService* service_ = nullptr;
  // The transport of the current connection, null between connections.
  std::shared_ptr<protocol::ClientTransport*> connection_ = std::make_shared<protocol::ClientTransport*>(nullptr);
};

// What a client's engine is built with, before it connects.
struct ClientOptions {
  // Registers the game content the test needs (components, templates, scenes, modules); runs
  // before the scene loads and before the multiplayer service exists.
  std::function<void(engine::Engine&)> install;
  // The scene loaded at once; an empty scene of this name is registered when `install` did not.
  std::string scene = "Scene";
  // The game version the client reports; empty: the service's own.
  std::string version;
};

// N game clients in one process, in rooms of one room server: every client's engine runs one
// frame of FRAME per step, all in the same step, after the in-memory network has moved FRAME
// (over ENet the server runs on its own thread in real time, and a step pauses 2 ms for it).
// Bare sessions (a MultiplayerClient without engine) can join as further members. While the
// object lives the engine's and the server's logs are collected (Log()) and kept off stderr.
//
//   test_support::ClientRoom room;  // in memory; ClientRoom({.transport = Transport::Enet}) for ENet
//   const test_support::ClientOptions game{.install = InstallMyContent, .scene = "MainScene"};
//   auto& alice = room.Enter("alice", game);  // creates "room": the master client
//   auto& bob = room.Enter("bob", game);      // joins it; both see both when this returns
//   room.Run(alice, [] { /* code that reads MultiplayerService::Current() as alice */ });
//   ASSERT_TRUE(room.StepUntil([&] { return bob.S().GetView(id) != nullptr; }));
//   room.StepSeconds(1.5f);
class ClientRoom {
 public:
  static constexpr const char* ROOM = "room";  // the room Enter, CreateRoom and JoinRoom use by default
  static constexpr std::int64_t FRAME_MS = static_cast<std::int64_t>(FRAME * 1000.0f + 0.5f);  // FRAME in ms
  static constexpr int DEFAULT_MAX_FRAMES = 600;    // StepUntil's bound in memory: 12 s of game time
  static constexpr int ENET_PATIENCE_SECONDS = 30;  // StepUntil's bound over ENet, wall time

  struct Options {
    Transport transport = Transport::InMemory;
    std::int64_t latencyMs = 0;                          // in memory: milliseconds each packet takes each way
    roomserver::ServerConfig server = ServerSettings();  // over ENet its port is replaced by a free one
  };

  // The server settings of a test: a fixed seed, the test ticket key, and room for every client
  // of the test from the one address they share (127.0.0.1 over ENet).
  static roomserver::ServerConfig ServerSettings();
  // A room ticket for `nickname` signed with the test key (TestTicket): what a session connects
  // with (session.Connect(ClientRoom::Ticket("kim"), version)). Every client gets one of its own
  // account; one player signing in twice is two clients given tickets of the same account
  // (client.S().SetRoomTicket(ClientRoom::Ticket("kim", "account-kim"))).
  static std::string Ticket(const std::string& nickname, const std::string& account = {}) {
    return TestTicket(nickname, account);
  }
  // Whole frames in `seconds` (rounded to the nearest).
  static int Frames(float seconds);

  ClientRoom();
  explicit ClientRoom(Options options);
  // Closes every client and session, then stops the server.
  ~ClientRoom();
  ClientRoom(const ClientRoom&) = delete;
  ClientRoom& operator=(const ClientRoom&) = delete;

  Transport Kind() const { return network_ ? Transport::InMemory : Transport::Enet; }

  // A new client named `nickname`, not yet connected: its engine built with `options`, the scene
  // loaded, its service pointed at this room's server and clock and holding a room ticket that
  // names it `nickname` (an account of its own). C is RoomClient or a type
  // derived from it; the reference lives as long as the room (or until Detach).
  template <class C = RoomClient>
  C& AddClient(const std::string& nickname, const ClientOptions& options = {}) {
    static_assert(std::is_base_of_v<RoomClient, C>, "a client of a ClientRoom derives from RoomClient");
    auto made = std::make_unique<C>();
    C& client = *made;
    Build(std::move(made), nickname, options);
    return client;
  }
  // A new bare session on this room's server and clock, not yet connected; it is serviced (and
  // sends what it queued) at the end of every step.
  platform::multiplayer::MultiplayerClient& AddSession();
  // Takes a client out of the stepping (as if its main thread had stalled) and hands it over;
  // it runs no more frames unless the test runs them. It reads this room's clock: it must go
  // before the room does.
  std::unique_ptr<RoomClient> Detach(RoomClient& client);

  // Connects and steps until the client is connected and ready. False (reported to the test,
  // with the nickname) when it does not get there.
  bool Connect(RoomClient& client);
  // Creates the room `room` (the client must be connected) and steps until the client is in it
  // and every member sees every other. False, reported, when that does not happen.
  bool CreateRoom(RoomClient& client, const std::string& room = ROOM,
                  const platform::multiplayer::RoomOptions& options = {});
  // Joins the room `room` likewise.
  bool JoinRoom(RoomClient& client, const std::string& room = ROOM);
  // AddClient, Connect, then CreateRoom with `roomOptions` when no client or session of this
  // room is in `room` yet, else JoinRoom. Failures are reported to the test.
  template <class C = RoomClient>
  C& Enter(const std::string& nickname, const ClientOptions& options = {},
           const platform::multiplayer::RoomOptions& roomOptions = {}, const std::string& room = ROOM) {
    const bool create = !AnyoneIn(room);
    C& client = AddClient<C>(nickname, options);
    if (!Connect(client)) return client;
    if (create) {
      CreateRoom(client, room, roomOptions);
    } else {
      JoinRoom(client, room);
    }
    return client;
  }
  // Whether every client and session in the room `room` counts the same members.
  bool EveryoneSeesEveryone(const std::string& room = ROOM) const;

  // One step: the in-memory clock moves FRAME, every client runs one frame of FRAME, every
  // session is serviced.
  void Step(int frames = 1);
  // Steps Frames(seconds) times.
  void StepSeconds(float seconds);
  // Steps until `done` holds; false when it still does not after `maxFrames` steps in memory,
  // or after ENET_PATIENCE_SECONDS of wall time over ENet (generous: a sanitizer build on a
  // loaded machine takes seconds for what usually takes milliseconds).
  bool StepUntil(const std::function<bool()>& done, int maxFrames = DEFAULT_MAX_FRAMES);
  // Runs `work` inside the client's next frame, where Engine::Current() and
  // MultiplayerService::Current() are that client's, and returns after that step.
  void Run(RoomClient& client, std::function<void()> work);

  // The clients in the order they were added (Detach removes one), as C (a type they were added as).
  template <class C = RoomClient>
  std::vector<C*> Clients() const {
    std::vector<C*> clients;
    for (const auto& client : clients_) clients.push_back(&dynamic_cast<C&>(*client));
    return clients;
  }

  // The in-memory network (Kind() == Transport::InMemory only).
  roomserver::LoopbackNetwork& Network() { return *network_; }
  // The ENet server's port (0 in memory).
  std::uint16_t ServerPort() const { return enetServer_ ? enetServer_->Port() : 0; }
  // The clock every client and session reads: the network's in memory, the steady clock over ENet.
  std::int64_t NowMs() const;
  const RoomLog& Log() const { return log_; }

 private:
  void Build(std::unique_ptr<RoomClient> client, const std::string& nickname, const ClientOptions& options);
  std::unique_ptr<protocol::ClientTransport> MakeTransport();
  bool AnyoneIn(const std::string& room) const;
  // Steps until the client is in a room and every member of it sees every other.
  bool Entered(RoomClient& client, const std::string& room);

  RoomLog log_;  // first made, last gone: it hears the server and the clients to the end
  std::unique_ptr<roomserver::LoopbackNetwork> network_;
  std::unique_ptr<roomserver::EnetRoomServer> enetServer_;
  std::atomic<bool> stopServer_{false};
  std::thread serverThread_;
  std::vector<std::unique_ptr<RoomClient>> clients_;
  std::vector<std::unique_ptr<platform::multiplayer::MultiplayerClient>> sessions_;
};

}  // namespace test_support
