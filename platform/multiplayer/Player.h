#pragma once

#include <cstdint>
#include <string>

#include "protocol/Value.h"

namespace platform::multiplayer {

class MultiplayerClient;
using Properties = protocol::ValueMap;

// A member of a room: actor number (in join order), nickname and custom properties. The
// object lives while the local client is in the room; after the member leaves it stays valid
// (HasLeft) until the local client leaves the room too.
class Player {
 public:
  Player(MultiplayerClient& client, std::int32_t actor, std::string nickname, bool isLocal)
      : client_(&client), actor_(actor), nickname_(std::move(nickname)), isLocal_(isLocal) {}

  std::int32_t ActorNumber() const { return actor_; }
  const std::string& NickName() const { return nickname_; }
  const Properties& CustomProperties() const { return properties_; }
  // The value of one property, or null when it is not set.
  const protocol::Value* Property(std::string_view key) const;
  bool IsLocal() const { return isLocal_; }
  bool IsMasterClient() const;
  bool HasLeft() const { return left_; }

  // Asks the server to change properties (a null value removes a key). Every member, this
  // client included, sees the change when the server announces it. A member writes its own
  // properties; the master client may write anyone's. False (logged) when not allowed here.
  bool SetCustomProperties(const Properties& changes) const;

 private:
  friend class MultiplayerClient;
  friend class Room;

  MultiplayerClient* client_;
  std::int32_t actor_;
  std::string nickname_;
  bool isLocal_;
  bool left_ = false;
  Properties properties_;
};

}  // namespace platform::multiplayer
