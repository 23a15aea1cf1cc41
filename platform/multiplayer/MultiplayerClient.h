#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/multiplayer/Player.h"
#include "platform/multiplayer/Room.h"
#include "platform/multiplayer/ServerClock.h"
#include "protocol/ClientTransport.h"
#include "protocol/MessageCodec.h"

namespace platform::multiplayer {

using DisconnectCause = protocol::DisconnectReason;
using ErrorCode = protocol::ErrorCode;
using protocol::EventReceivers;
using protocol::MatchmakingMode;
using protocol::OwnershipMode;
using protocol::RpcTarget;

enum class ClientState {
  Disconnected,
  Connecting,         // transport connecting, then the handshake
  ConnectedToMaster,  // connected, in no room (maybe in a lobby: InLobby())
  Joining,            // a create or join is under way
  InRoom,
  Leaving,
  Disconnecting,
};

struct RoomOptions {
  std::uint8_t MaxPlayers = 0;  // 0: the server's limit
  bool IsOpen = true;
  bool IsVisible = true;
  bool CleanupCacheOnLeave = true;  // false: a leaving member's objects stay (owned by the room)
  Properties CustomRoomProperties;
  std::vector<std::string> CustomRoomPropertiesForLobby;
};

struct JoinRandomRoomParams {
  Lobby TypedLobby;
  std::uint8_t ExpectedMaxPlayers = 0;  // 0: any
  Properties ExpectedCustomRoomProperties;
  std::string SqlLobbyFilter;  // filter lobbies: e.g. "C0 > 850 AND C0 < 1150"
  MatchmakingMode MatchingType = MatchmakingMode::FillRoom;
};

// What the session reports, on the thread that calls Service.
class ClientListener {
 public:
  virtual ~ClientListener() = default;
  virtual void OnConnectedToMaster() {}
  virtual void OnDisconnected(DisconnectCause) {}
  virtual void OnJoinedLobby() {}
  virtual void OnLeftLobby() {}
  virtual void OnRoomListUpdate(const std::vector<RoomInfo>&) {}
  virtual void OnAppStatsUpdate() {}
  virtual void OnCreatedRoom() {}
  virtual void OnJoinedRoom() {}
  virtual void OnCreateRoomFailed(ErrorCode, const std::string&) {}
  virtual void OnJoinRoomFailed(ErrorCode, const std::string&) {}
  virtual void OnJoinRandomFailed(ErrorCode, const std::string&) {}
  // Any other refused request (a property write, an instantiation...).
  virtual void OnOperationFailed(protocol::Operation, ErrorCode, const std::string&, std::int32_t /*subject*/) {}
  virtual void OnLeftRoom() {}
  // The master client removed this member (its nickname is banned there); OnLeftRoom follows.
  virtual void OnKicked() {}
  virtual void OnPlayerEnteredRoom(Player&) {}
  virtual void OnPlayerLeftRoom(Player&) {}
  virtual void OnMasterClientSwitched(Player&) {}
  virtual void OnRoomPropertiesUpdate(const Properties&) {}
  virtual void OnPlayerPropertiesUpdate(Player&, const Properties&) {}
  virtual void OnRoomStateUpdate() {}
  virtual void OnRpc(const protocol::RpcCall&) {}
  virtual void OnEvent(const protocol::EventRaised&) {}
  virtual void OnInstantiated(const protocol::Instantiated&) {}
  virtual void OnDestroyed(const std::vector<std::int32_t>&) {}
  virtual void OnOwnerChanged(const protocol::OwnerChanged&) {}
  virtual void OnOwnershipRequested(const protocol::OwnershipRequested&) {}
  virtual void OnState(const protocol::StateRelay&) {}
  virtual void OnSceneChanged(const std::string&) {}
};

// One connection to the room server: the handshake, pings and the server clock, the
// keep-alive window in the background, lobbies, rooms and the cached room state, and the
// requests the game sends. Main-thread object; the transport may move bytes on a thread of
// its own. Incoming messages are decoded when polled and handed to the listener in order
// from Service(); HoldIncoming() pauses that (scene loading), without pausing pings.
class MultiplayerClient {
 public:
  using TransportFactory = std::function<std::unique_ptr<protocol::ClientTransport>()>;
  using Clock = std::function<std::int64_t()>;  // milliseconds

  static constexpr std::int64_t PING_INTERVAL_MS = 1000;
  static constexpr float DEFAULT_KEEP_ALIVE_SECONDS = 60.0f;

  MultiplayerClient(TransportFactory factory, Clock clock);
  ~MultiplayerClient();
  MultiplayerClient(const MultiplayerClient&) = delete;
  MultiplayerClient& operator=(const MultiplayerClient&) = delete;

  void SetListener(ClientListener* listener) { listener_ = listener; }

  // Connection. `ticket`: the backend's signed room ticket; the server names the member from it,
  // and NickName() holds that name once connected.
  bool Connect(std::string ticket, std::string gameVersion);
  void Disconnect();
  ClientState State() const { return state_; }
  bool IsConnected() const { return state_ != ClientState::Disconnected && state_ != ClientState::Connecting; }
  bool IsConnectedAndReady() const { return state_ == ClientState::ConnectedToMaster || state_ == ClientState::InRoom; }
  bool InLobby() const { return inLobby_; }
  bool InRoom() const { return state_ == ClientState::InRoom; }
  const std::string& NickName() const { return nickname_; }
  const std::string& GameVersion() const { return gameVersion_; }
  // Counts for this game version, as last pushed by the server.
  int CountOfPlayers() const { return stats_.playersOnline; }
  int CountOfPlayersInRooms() const { return stats_.playersInRooms; }
  int CountOfRooms() const { return stats_.rooms; }

  // Lobbies and rooms.
  bool JoinLobby(const Lobby& lobby = {});
  bool LeaveLobby();
  const Lobby& CurrentLobby() const { return lobby_; }
  // An empty name lets the server name the room.
  bool CreateRoom(const std::string& name, const RoomOptions& options, const Lobby& lobby = {});
  bool JoinRoom(const std::string& name, const std::string& password = {});
  bool JoinRandomRoom(const JoinRandomRoomParams& params);
  bool LeaveRoom();
  Room* CurrentRoom() const { return room_.get(); }
  Player* LocalPlayer() const;
  Player* MasterClient() const;
  bool IsMasterClient() const;
  bool SetMasterClient(const Player& player);
  // Master client only: removes another member from the room and bans its nickname there.
  bool KickMember(const Player& player);

  // Requests inside the room (false, logged, when not in a room or the message is too large).
  bool SetRoomProperties(const Properties& changes);
  bool SetPlayerProperties(std::int32_t actor, const Properties& changes);
  bool SetRoomState(std::optional<std::uint8_t> maxPlayers, std::optional<bool> open, std::optional<bool> visible);
  bool SendRpc(std::int32_t viewId, const std::string& method, RpcTarget target, std::int32_t targetActor,
               protocol::ValueArray args);
  bool RaiseEvent(std::uint8_t code, protocol::Value content, EventReceivers receivers,
                  std::vector<std::int32_t> targetActors = {});
  bool SendInstantiate(const protocol::Instantiate& message);
  bool SendDestroy(std::int32_t viewId);
  bool SendDestroyPlayerObjects(std::int32_t actor);
  bool SendDestroyAll();
  bool SendTransferOwnership(std::int32_t viewId, std::int32_t newOwner);
  bool SendRequestOwnership(std::int32_t viewId);
  bool SendState(std::vector<protocol::StateEntry> entries);
  bool SendLoadScene(const std::string& scene);

  // Polls the transport, hands due messages to the listener (unless held), pings, and ends
  // the connection when the background keep-alive window has run out.
  void Service();
  // Hands everything queued to the transport and flushes it ("send now").
  void SendOutgoing();
  void HoldIncoming() { holding_ = true; }
  void ReleaseIncoming() { holding_ = false; }
  bool IsHoldingIncoming() const { return holding_; }

  // Background: the connection is kept alive for `KeepAliveInBackground` seconds, then closed
  // with DisconnectCause::BackgroundTimeout.
  void SetBackground(bool background);
  void SetKeepAliveInBackground(float seconds) { keepAliveSeconds_ = seconds; }
  float KeepAliveInBackground() const { return keepAliveSeconds_; }

  // The server clock: milliseconds, estimated from ping round trips.
  std::int64_t ServerTimeMs() const;
  std::int64_t RoundTripMs() const { return clock_.RoundTripMs(); }
  std::int64_t NowMs() const { return now_(); }

 private:
  friend class Player;
  friend class Room;

  struct Incoming {
    std::optional<protocol::ServerMessage> message;
    std::optional<DisconnectCause> disconnected;
  };

  template <class M>
  bool Send(const M& message, protocol::Channel channel = protocol::Channel::Reliable);
  bool Require(bool condition, std::string_view operation, std::string_view why) const;
  void Poll();
  void Handle(const protocol::ServerMessage& message);
  void Handle(const protocol::Welcome& message);
  void Handle(const protocol::Pong& message);
  void Handle(const protocol::ErrorReply& message);
  void Handle(const protocol::JoinedLobby& message);
  void Handle(const protocol::LeftLobby& message);
  void Handle(const protocol::RoomList& message);
  void Handle(const protocol::AppStats& message);
  void Handle(const protocol::JoinedRoom& message);
  void Handle(const protocol::LeftRoom& message);
  void Handle(const protocol::PlayerJoined& message);
  void Handle(const protocol::PlayerLeft& message);
  void Handle(const protocol::MasterChanged& message);
  void Handle(const protocol::PropertiesChanged& message);
  void Handle(const protocol::RoomStateChanged& message);
  void Handle(const protocol::RpcCall& message);
  void Handle(const protocol::EventRaised& message);
  void Handle(const protocol::Instantiated& message);
  void Handle(const protocol::Destroyed& message);
  void Handle(const protocol::OwnerChanged& message);
  void Handle(const protocol::OwnershipRequested& message);
  void Handle(const protocol::StateRelay& message);
  void Handle(const protocol::SceneChanged& message);
  void HandleDisconnected(DisconnectCause cause);
  void Fail(DisconnectCause cause, const std::string& why);

  TransportFactory factory_;
  Clock now_;
  ClientListener* listener_ = nullptr;
  std::unique_ptr<protocol::ClientTransport> transport_;
  ClientState state_ = ClientState::Disconnected;
  std::string ticket_;
  std::string nickname_;  // as the server's Welcome names it
  std::string gameVersion_;
  bool inLobby_ = false;
  Lobby lobby_;
  std::unique_ptr<Room> room_;
  protocol::AppStats stats_;
  ServerClock clock_;
  std::int64_t nextPingMs_ = 0;
  std::optional<DisconnectCause> pendingCause_;  // a cause we know better than the transport
  bool background_ = false;
  std::int64_t backgroundSinceMs_ = 0;
  float keepAliveSeconds_ = DEFAULT_KEEP_ALIVE_SECONDS;
  bool holding_ = false;
  std::deque<Incoming> incoming_;
  std::vector<std::uint8_t> outgoing_[protocol::CHANNEL_COUNT];
};

}  // namespace platform::multiplayer
