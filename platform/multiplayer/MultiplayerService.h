#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Vector.h"
#include "engine/core/EngineModule.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "platform/multiplayer/MultiplayerCallbacks.h"
#include "platform/multiplayer/MultiplayerClient.h"
#include "platform/multiplayer/NetworkView.h"

namespace engine {
class Engine;
}

namespace platform::multiplayer {

struct RaiseEventOptions {
  EventReceivers Receivers = EventReceivers::Others;
  std::vector<std::int32_t> TargetActors;  // EventReceivers::Actors
};

// The multiplayer service as the game uses it: one per engine (Of / Current), a module of the
// frame loop. At the start of each frame it hands what arrived to the callbacks (on the main
// thread); at the end of each frame it writes the state of the views it controls (at the
// serialization rate) and sends what the frame queued.
//
// It adds to the session (MultiplayerClient): networked objects with their views, remote calls
// by view and method name, state streams through observed components, scene loading that the
// room follows, and the application's background state for the keep-alive window.
//
// Scene loading through the service holds incoming messages from the load until the new
// scene has run its first frame, so its objects exist and have read the room before anything
// else arrives (a late joiner receives the room's objects in the scene it loads).
class MultiplayerService final : public engine::EngineModule, private ClientListener {
 public:
  static constexpr int DEFAULT_SERIALIZATION_RATE = 10;  // state updates per second
  static constexpr std::uint16_t DEFAULT_PORT = 7420;

  explicit MultiplayerService(engine::Engine& engine);
  ~MultiplayerService() override;

  static MultiplayerService& Of(engine::Engine& engine);
  static MultiplayerService& Current();  // of the engine running the current frame

  // Settings. The server defaults to NINJA_ROOM_ADDRESS / NINJA_ROOM_PORT, else 127.0.0.1:7420.
  void SetServer(std::string address, std::uint16_t port);
  const std::string& ServerAddress() const { return address_; }
  std::uint16_t ServerPort() const { return port_; }
  // Tests: another transport (the in-memory network) and clock (milliseconds).
  void SetTransportFactory(MultiplayerClient::TransportFactory factory) { transportFactory_ = std::move(factory); }
  void SetClock(MultiplayerClient::Clock clock);
  // The local player's nickname: what the server named it from its room ticket while connected,
  // else what was set (offline play).
  void SetNickName(std::string nickname) { nickname_ = std::move(nickname); }
  const std::string& NickName() const { return nickname_; }
  void SetGameVersion(std::string version) { gameVersion_ = std::move(version); }
  const std::string& GameVersion() const { return gameVersion_; }
  // The backend's signed statement of who this player is, sent on the next connect.
  void SetRoomTicket(std::string ticket) { roomTicket_ = std::move(ticket); }
  const std::string& RoomTicket() const { return roomTicket_; }
  // On: a scene the master client loads through the service is loaded by every member.
  void SetAutomaticallySyncScene(bool on) { autoSyncScene_ = on; }
  bool AutomaticallySyncScene() const { return autoSyncScene_; }
  void SetSerializationRate(int perSecond);
  int SerializationRate() const { return serializationRate_; }
  // Seconds the connection is kept while the application is in the background.
  void SetKeepAliveInBackground(float seconds) { client_->SetKeepAliveInBackground(seconds); }
  float KeepAliveInBackground() const { return client_->KeepAliveInBackground(); }

  // Connection.
  bool ConnectUsingSettings();
  void Disconnect() { client_->Disconnect(); }
  ClientState NetworkClientState() const { return client_->State(); }
  bool IsConnected() const { return client_->IsConnected(); }
  bool IsConnectedAndReady() const { return client_->IsConnectedAndReady(); }
  bool InLobby() const { return client_->InLobby(); }
  bool InRoom() const { return client_->InRoom(); }
  int CountOfPlayers() const { return client_->CountOfPlayers(); }
  int CountOfPlayersInRooms() const { return client_->CountOfPlayersInRooms(); }
  int CountOfRooms() const { return client_->CountOfRooms(); }

  // Lobbies and rooms.
  bool JoinLobby(const Lobby& lobby = {}) { return client_->JoinLobby(lobby); }
  bool LeaveLobby() { return client_->LeaveLobby(); }
  bool CreateRoom(const std::string& name, const RoomOptions& options, const Lobby& lobby = {}) {
    return client_->CreateRoom(name, options, lobby);
  }
  bool JoinRoom(const std::string& name, const std::string& password = {}) { return client_->JoinRoom(name, password); }
  bool JoinRandomRoom(const JoinRandomRoomParams& params) { return client_->JoinRandomRoom(params); }
  bool LeaveRoom() { return client_->LeaveRoom(); }
  Room* CurrentRoom() const { return client_->CurrentRoom(); }
  Player* LocalPlayer() const { return client_->LocalPlayer(); }
  Player* MasterClient() const { return client_->MasterClient(); }
  bool IsMasterClient() const { return client_->IsMasterClient(); }
  bool SetMasterClient(const Player& player) { return client_->SetMasterClient(player); }
  // Master client only: removes the member and bans its nickname in this room.
  bool KickPlayer(const Player& player) { return client_->KickMember(player); }
  std::vector<Player*> PlayerList() const;        // ascending actor number
  std::vector<Player*> PlayerListOthers() const;  // the same without the local member

  // Networked objects. Instantiate builds the template at once (null, logged, outside a room or
  // for an unknown template or one without a NetworkView on its root) and announces it; the
  // creator owns it. InstantiateRoomObject (master client only) makes it the room's.
  engine::GameObject* Instantiate(std::string_view prefab, engine::Vec3 position, float rotation = 0.0f,
                                  std::uint8_t group = 0, ValueArray data = {});
  engine::GameObject* InstantiateRoomObject(std::string_view prefab, engine::Vec3 position, float rotation = 0.0f,
                                            std::uint8_t group = 0, ValueArray data = {});
  // The owner or the master client destroys an object for everyone (false, logged, otherwise).
  bool Destroy(engine::GameObject* object);
  bool Destroy(NetworkView& view);
  bool DestroyPlayerObjects(const Player& player);
  bool DestroyAll();
  NetworkView* GetView(std::int32_t viewId) const;

  // Events: reliable, to the receivers the options name.
  bool RaiseEvent(std::uint8_t code, Value content, const RaiseEventOptions& options = {});
  // Loads a scene; with scene synchronisation on, the master client's load is followed by
  // every member. False (logged) for an unknown scene.
  bool LoadLevel(std::string_view scene);

  // The server clock: seconds and milliseconds.
  double Time() const { return static_cast<double>(client_->ServerTimeMs()) / 1000.0; }
  std::int64_t ServerTimestamp() const { return client_->ServerTimeMs(); }
  // Sends everything queued now instead of at the end of the frame.
  void SendAllOutgoingCommands() { client_->SendOutgoing(); }

  void AddCallbackTarget(MultiplayerCallbacks* target);
  void RemoveCallbackTarget(MultiplayerCallbacks* target);

  MultiplayerClient& Client() { return *client_; }

  // Frame loop.
  void BeginFrame() override;
  void Render() override;  // the last module hook of a frame: state updates and sending

 private:
  friend class NetworkView;

  struct SceneHold {
    bool active = false;
    engine::SceneId from = 0;  // the scene when the load was asked for
    bool newSceneStarted = false;
  };

  // ClientListener.
  void OnConnectedToMaster() override;
  void OnDisconnected(DisconnectCause cause) override;
  void OnJoinedLobby() override;
  void OnLeftLobby() override;
  void OnRoomListUpdate(const std::vector<RoomInfo>& rooms) override;
  void OnCreatedRoom() override;
  void OnJoinedRoom() override;
  void OnCreateRoomFailed(ErrorCode code, const std::string& message) override;
  void OnJoinRoomFailed(ErrorCode code, const std::string& message) override;
  void OnJoinRandomFailed(ErrorCode code, const std::string& message) override;
  void OnOperationFailed(protocol::Operation operation, ErrorCode code, const std::string& message,
                         std::int32_t subject) override;
  void OnLeftRoom() override;
  void OnKicked() override;
  void OnPlayerEnteredRoom(Player& player) override;
  void OnPlayerLeftRoom(Player& player) override;
  void OnMasterClientSwitched(Player& player) override;
  void OnRoomPropertiesUpdate(const Properties& changed) override;
  void OnPlayerPropertiesUpdate(Player& player, const Properties& changed) override;
  void OnRpc(const protocol::RpcCall& call) override;
  void OnEvent(const protocol::EventRaised& event) override;
  void OnInstantiated(const protocol::Instantiated& message) override;
  void OnDestroyed(const std::vector<std::int32_t>& viewIds) override;
  void OnOwnerChanged(const protocol::OwnerChanged& message) override;
  void OnOwnershipRequested(const protocol::OwnershipRequested& message) override;
  void OnState(const protocol::StateRelay& message) override;
  void OnSceneChanged(const std::string& scene) override;

  template <class F>
  void ForEachTarget(F&& call);
  engine::GameObject* Create(std::string_view prefab, engine::Vec3 position, float rotation, std::int32_t viewId,
                             std::int32_t owner, std::int32_t creator, bool roomObject, std::uint8_t group,
                             const ValueArray& data, std::int64_t serverTime);
  engine::GameObject* InstantiateAs(std::string_view prefab, engine::Vec3 position, float rotation, std::uint8_t group,
                                    ValueArray data, bool roomObject);
  void RegisterView(NetworkView& view);
  void UnregisterView(NetworkView& view);
  void DestroyLocally(NetworkView& view);
  // Leaving the room: the copies of every created object go; the scene's views return to the room.
  void DropRoomObjects();
  bool IsMine(const NetworkView& view) const;
  void SendRpc(NetworkView& view, std::string_view method, RpcTarget target, std::int32_t actor, ValueArray args);
  void InvokeRpc(NetworkView& view, std::string_view method, const ValueArray& args, const MessageInfo& info);
  bool LoadSceneHeld(std::string_view scene);
  void SerializeViews();

  engine::Engine& engine_;
  std::string address_;
  std::uint16_t port_ = DEFAULT_PORT;
  MultiplayerClient::TransportFactory transportFactory_;
  std::shared_ptr<MultiplayerClient::Clock> clock_;
  std::unique_ptr<MultiplayerClient> client_;
  std::string nickname_;
  std::string gameVersion_;
  std::string roomTicket_;
  bool autoSyncScene_ = false;
  int serializationRate_ = DEFAULT_SERIALIZATION_RATE;
  std::int64_t nextSerializeMs_ = 0;  // server clock
  bool paused_ = false;
  SceneHold hold_;
  std::int32_t nextViewNumber_ = 1;
  std::map<std::int32_t, engine::Ref<NetworkView>> views_;  // ordered: state updates go in view order
  std::vector<MultiplayerCallbacks*> targets_;
  int dispatchDepth_ = 0;
};

}  // namespace platform::multiplayer
