#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/multiplayer/MultiplayerClient.h"
#include "protocol/Value.h"

namespace platform::multiplayer {

class NetworkView;

// Who sent a remote call, an event or a state update, and when (server clock).
struct MessageInfo {
  Player* Sender = nullptr;           // null when the sender is no longer known
  std::int64_t SentServerTimeMs = 0;  // the server clock when it was sent
  NetworkView* View = nullptr;        // the view it arrived on, if any
  Room* InRoom = nullptr;             // the room it arrived in

  double SentServerTime() const { return static_cast<double>(SentServerTimeMs) / 1000.0; }  // seconds
};

// A raised event as its receivers see it.
struct EventData {
  std::uint8_t Code = 0;
  protocol::Value CustomData;  // the payload (the game sends object arrays)
  std::int32_t Sender = 0;     // actor number, stamped by the server
};

// The service's callbacks. Every method has an empty default; a game class overrides the ones
// it handles and registers itself (MultiplayerService::AddCallbackTarget), or derives from
// NetworkBehaviour, which registers while it is enabled. All of them run on the main thread,
// at the start of a frame.
class MultiplayerCallbacks {
 public:
  virtual ~MultiplayerCallbacks() = default;

  // Connection.
  virtual void OnConnectedToMaster() {}
  virtual void OnDisconnected(DisconnectCause) {}

  // Lobby.
  virtual void OnJoinedLobby() {}
  virtual void OnLeftLobby() {}
  virtual void OnRoomListUpdate(const std::vector<RoomInfo>&) {}  // the rooms that changed

  // Matchmaking.
  virtual void OnCreatedRoom() {}
  virtual void OnCreateRoomFailed(ErrorCode, const std::string&) {}
  virtual void OnJoinedRoom() {}
  virtual void OnJoinRoomFailed(ErrorCode, const std::string&) {}
  virtual void OnJoinRandomFailed(ErrorCode, const std::string&) {}  // ErrorCode::NoMatchFound: no room fits
  virtual void OnLeftRoom() {}
  // The master client removed this member (its nickname is banned there); OnLeftRoom follows.
  virtual void OnKicked() {}

  // In the room.
  virtual void OnPlayerEnteredRoom(Player&) {}
  virtual void OnPlayerLeftRoom(Player&) {}
  virtual void OnMasterClientSwitched(Player&) {}
  virtual void OnRoomPropertiesUpdate(const Properties&) {}  // the changed keys (null: removed)
  virtual void OnPlayerPropertiesUpdate(Player&, const Properties&) {}
  virtual void OnEvent(const EventData&) {}

  // Ownership of networked objects.
  virtual void OnOwnershipRequest(NetworkView&, Player& /*requester*/) {}
  virtual void OnOwnershipTransfered(NetworkView&, Player* /*previousOwner: null for the room*/) {}
};

}  // namespace platform::multiplayer
