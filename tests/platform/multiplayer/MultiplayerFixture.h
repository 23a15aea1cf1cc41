#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/multiplayer/MultiplayerService.h"
#include "platform/multiplayer/NetworkBehaviour.h"
#include "platform/multiplayer/NetworkStream.h"
#include "tests/support/room/ClientRoom.h"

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
  void OnKicked() override { Note("Kicked"); }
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

using test_support::Transport;
using test_support::TransportName;

// A client of the multiplayer tests: the test content (MultiplayerFixture.cpp) installed, the
// lobby scene loaded, scene sync on, and every callback recorded.
struct TestClient : test_support::RoomClient {
  Recorder recorder;
};

// The clients of one test in one room server (test_support::ClientRoom, World()), with the
// engine's and the server's logs collected. Tests that need the clock or the server in hand
// make their own world (MakeWorld); MakeWorld again starts afresh.
class MultiplayerFixture : public ::testing::Test {
 protected:
  test_support::ClientRoom& World() { return *world_; }
  void MakeWorld(Transport transport, std::int64_t latencyMs = 0,
                 roomserver::ServerConfig config = test_support::ClientRoom::ServerSettings());

  TestClient& AddClient(const std::string& nickname, const std::string& version = "1.0");
  // Connects and waits for the master connection; `account`: the account its ticket names
  // (empty: one of its own).
  TestClient& Connected(const std::string& nickname, const std::string& version = "1.0",
                        const std::string& account = {});
  // Creates (or joins) a room and waits until in it and every member sees the newcomer.
  TestClient& InRoom(const std::string& nickname, const std::string& room, bool create, RoomOptions options = {});

  std::size_t LogLinesContaining(const std::string& text) const { return world_->Log().EngineLinesContaining(text); }
  // The room server's log (written on the server's thread over ENet).
  std::size_t ServerLogLinesContaining(const std::string& text) const {
    return world_->Log().ServerLinesContaining(text);
  }

 private:
  std::unique_ptr<test_support::ClientRoom> world_;
};

// The same test over both transports.
class MultiplayerTest : public MultiplayerFixture, public ::testing::WithParamInterface<Transport> {
 protected:
  void SetUp() override { MakeWorld(GetParam()); }
};

}  // namespace platform::multiplayer::testing
