#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/multiplayer/Player.h"
#include "protocol/Messages.h"

namespace platform::multiplayer {

// A room as the lobby lists it (name, open, visible, removed flag, member count, capacity,
// whether it has a password, the lobby-listed properties).
using RoomInfo = protocol::RoomInfo;
using Lobby = protocol::LobbyRef;

// The room the local client is in, as last announced by the server.
class Room {
 public:
  Room(MultiplayerClient& client, const protocol::JoinedRoom& joined);

  const std::string& Name() const { return name_; }
  const Lobby& InLobby() const { return lobby_; }
  std::uint8_t MaxPlayers() const { return maxPlayers_; }  // 0: the server's limit
  bool IsOpen() const { return isOpen_; }
  bool IsVisible() const { return isVisible_; }
  bool HasPassword() const { return hasPassword_; }
  bool CleanupCacheOnLeave() const { return cleanupCacheOnLeave_; }
  int PlayerCount() const { return static_cast<int>(players_.size()); }
  const Properties& CustomProperties() const { return properties_; }
  const protocol::Value* Property(std::string_view key) const;
  const std::vector<std::string>& LobbyProperties() const { return lobbyProperties_; }
  std::int32_t MasterClientId() const { return master_; }
  const std::string& Scene() const { return scene_; }

  // A current member; null for an unknown actor or one who left.
  Player* GetPlayer(std::int32_t actor) const;
  // A member, present or departed (while this client is in the room).
  Player* FindPlayer(std::int32_t actor) const;
  // Current members in ascending actor number.
  std::vector<Player*> Players() const;

  // Master client only (false, logged, otherwise). The server announces the change to all.
  bool SetCustomProperties(const Properties& changes);
  bool SetMaxPlayers(std::uint8_t maxPlayers);
  bool SetIsOpen(bool open);
  bool SetIsVisible(bool visible);

 private:
  friend class MultiplayerClient;

  MultiplayerClient* client_;
  std::string name_;
  Lobby lobby_;
  std::uint8_t maxPlayers_ = 0;
  bool isOpen_ = true;
  bool isVisible_ = true;
  bool hasPassword_ = false;
  bool cleanupCacheOnLeave_ = true;
  Properties properties_;
  std::vector<std::string> lobbyProperties_;
  std::int32_t master_ = 0;
  std::string scene_;
  std::map<std::int32_t, std::unique_ptr<Player>> players_;   // present, by actor
  std::map<std::int32_t, std::unique_ptr<Player>> departed_;  // left, kept while we stay
};

}  // namespace platform::multiplayer
