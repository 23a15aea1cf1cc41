#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "platform/multiplayer/MultiplayerService.h"
#include "platform/multiplayer/NetworkBehaviour.h"
#include "platform/multiplayer/NetworkStream.h"
#include "services/room/EnetRoomServer.h"
#include "services/room/LoopbackNetwork.h"

namespace platform::multiplayer::testing {

// Records every callback of one client as a line of text, and keeps the structured values
// some tests look at.
class Recorder : public MultiplayerCallbacks {
 public:
  void OnConnectedToMaster() override { Note("ConnectedToMaster"); }
  void OnDisconnected(DisconnectCause cause) override {
    Note("Disconnected " + std::string(protocol::DisconnectReasonName(cause)));
  }
  void OnJoinedLobby() override { Note("JoinedLobby"); }
  void OnLeftLobby() override { Note("LeftLobby"); }
  void OnRoomListUpdate(const std::vector<RoomInfo>& rooms) override;
  void OnCreatedRoom() override { Note("CreatedRoom"); }
  void OnCreateRoomFailed(ErrorCode code, const std::string&) override { Failed("CreateRoomFailed", code); }
  void OnJoinedRoom() override { Note("JoinedRoom"); }
  void OnJoinRoomFailed(ErrorCode code, const std::string&) override { Failed("JoinRoomFailed", code); }
  void OnJoinRandomFailed(ErrorCode code, const std::string&) override { Failed("JoinRandomFailed", code); }
  void OnLeftRoom() override { Note("LeftRoom"); }
  void OnPlayerEnteredRoom(Player& player) override { Note("PlayerEntered " + player.NickName()); }
  void OnPlayerLeftRoom(Player& player) override { Note("PlayerLeft " + player.NickName()); }
  void OnMasterClientSwitched(Player& player) override { Note("MasterSwitched " + player.NickName()); }
  void OnRoomPropertiesUpdate(const Properties& changed) override { Note("RoomProperties " + Keys(changed)); }
  void OnPlayerPropertiesUpdate(Player& player, const Properties& changed) override {
    Note("PlayerProperties " + player.NickName() + " " + Keys(changed));
  }
  void OnEvent(const EventData& event) override {
    Note("Event " + std::to_string(event.Code) + " from " + std::to_string(event.Sender) + " " +
         event.CustomData.ToString());
  }
  void OnOwnershipRequest(NetworkView& view, Player& requester) override;
  void OnOwnershipTransfered(NetworkView& view, Player* previous) override;

  bool Has(const std::string& line) const;
  std::size_t Count(const std::string& line) const;
  std::vector<std::string> StartingWith(const std::string& prefix) const;
  void Clear() { lines.clear(); }

  std::vector<std::string> lines;
  std::map<std::string, RoomInfo> rooms;  // the room list as a lobby screen keeps it
  ErrorCode lastError = ErrorCode::Ok;
  // Set by a test: hands a requested object over, as the game's name tag does.
  bool grantOwnershipRequests = false;

 private:
  void Note(std::string line) { lines.push_back(std::move(line)); }
  void Failed(const char* what, ErrorCode code) {
    lastError = code;
    Note(std::string(what) + " " + std::string(protocol::ErrorCodeName(code)));
  }
  static std::string Keys(const Properties& changed);
};

// The networked test object: remote methods of every parameter kind, a state stream
// (facing, position) and what it saw at creation.
class TestNinja : public NetworkBehaviour, public StreamObserver {
 public:
  void Awake() override;
  void OnNetworkInstantiate(const MessageInfo& info) override;
  void OnSerializeView(NetworkStream& stream, const MessageInfo& info) override;

  void ChangeSkin(const std::string& skin, const MessageInfo& info);
  void TryReady(Player* player, const MessageInfo& info);
  void OnPlayerEnd(const std::string& name);
  void SuddenAttack(int index, engine::Vec3 position, bool data);

  std::vector<std::string> calls;  // "ChangeSkin Mina from 2"
  ValueArray dataAtAwake;          // the instantiation data as Awake saw it
  std::int32_t createdBy = -1;
  bool facing = false;
  engine::Vec2 position;
  int statesRead = 0;
  double lastLag = -1.0;         // seconds, from the last state read
  std::int64_t lastSentMs = -1;  // server clock, of the last state read
};

// A scene's own object with a fixed view id, like a match manager: reads the room's "map"
// when it starts (as a match loads its map).
class TestManager : public NetworkBehaviour {
 public:
  void Awake() override;
  void Start() override;
  void OnGameTimer(int time);
  int mapAtStart = -1;
  std::vector<int> timers;
};

enum class Transport { InMemory, Enet };

std::string TransportName(const ::testing::TestParamInfo<Transport>& info);

// Several clients in one process, each with its own engine and multiplayer service, against
// one room server: the in-memory network (deterministic, on a clock the test moves) or the
// ENet server on loopback (real sockets, real time).
class MultiplayerWorld {
 public:
  static constexpr std::int64_t FRAME_MS = 17;

  struct Client {
    std::unique_ptr<engine::Engine> engine;
    MultiplayerService* service = nullptr;
    Recorder recorder;
    std::function<void(std::vector<std::uint8_t>)> sendRaw;  // bytes straight onto this client's connection

    MultiplayerService& S() { return *service; }
    engine::Engine& E() { return *engine; }
  };

  // The room server's settings in a world: a fixed seed, and room for every client of a test
  // from the one address they share (127.0.0.1 over ENet).
  static roomserver::ServerConfig ServerSettings();

  explicit MultiplayerWorld(Transport transport, std::int64_t latencyMs = 0,
                            roomserver::ServerConfig config = ServerSettings());
  ~MultiplayerWorld();

  Transport Kind() const { return transport_; }
  Client& AddClient(const std::string& nickname, const std::string& version = "1.0");
  // One frame for every client (the in-memory network moves FRAME_MS first).
  void Step(int frames = 1);
  // Steps until `done` holds: at most `maxFrames` frames in memory, or 10 seconds over ENet.
  bool StepUntil(const std::function<bool()>& done, int maxFrames = 600);
  // Connects and waits for the master connection.
  Client& Connected(const std::string& nickname, const std::string& version = "1.0");
  // Creates (or joins) a room and waits until in it.
  Client& InRoom(const std::string& nickname, const std::string& room, bool create, RoomOptions options = {});

  roomserver::LoopbackNetwork& Network() { return *network_; }
  // The ENet server's port (0 in memory).
  std::uint16_t ServerPort() const { return enetServer_ ? enetServer_->Port() : 0; }
  std::int64_t NowMs() const;

  std::vector<std::unique_ptr<Client>> clients;

 private:
  Transport transport_;
  std::unique_ptr<roomserver::LoopbackNetwork> network_;
  std::unique_ptr<roomserver::EnetRoomServer> enetServer_;
  std::atomic<bool> stopServer_{false};
  std::thread serverThread_;
};

// A world per test, with the engine log collected. Tests that need the clock in hand build an
// in-memory world themselves (MakeWorld).
class MultiplayerFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  MultiplayerWorld& World() { return *world_; }
  void MakeWorld(Transport transport, std::int64_t latencyMs = 0,
                 roomserver::ServerConfig config = MultiplayerWorld::ServerSettings());
  std::size_t LogLinesContaining(const std::string& text) const;
  // The room server's log (written on the server's thread over ENet).
  std::size_t ServerLogLinesContaining(const std::string& text) const;

  std::unique_ptr<MultiplayerWorld> world_;
  std::vector<std::string> log;

 private:
  std::unique_ptr<engine::ScopedLogSink> sink_;
  int serverSink_ = 0;
  mutable std::mutex serverLogMutex_;
  std::vector<std::string> serverLog_;
};

// The same test over both transports.
class MultiplayerTest : public MultiplayerFixture, public ::testing::WithParamInterface<Transport> {
 protected:
  void SetUp() override {
    MultiplayerFixture::SetUp();
    MakeWorld(GetParam());
  }
};

}  // namespace platform::multiplayer::testing
