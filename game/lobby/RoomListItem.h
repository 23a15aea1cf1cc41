#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "platform/multiplayer/Room.h"

namespace engine {
class Button;
class ComponentRegistry;
class Text;
}  // namespace engine

namespace game {

// One room of the lobby's list (template TEMPLATE): its name, mode, map, trap phase, solo or
// team, players and spectators. Touching it checks the device, then the room's ban list by
// whole nickname, then joins a room without a password at once; a room with one goes to the
// callback, which opens the password prompt.
class RoomListItem : public engine::Component {
 public:
  static constexpr std::string_view TEMPLATE = "UI/Lobby/RoomListItem";
  static constexpr int SPECTATOR_SEATS_SHOWN = 3;  // what the entry shows as the spectators' limit

  using Callback = std::function<void(const platform::multiplayer::RoomInfo&)>;

  engine::Ref<engine::Button> button;
  engine::Ref<engine::Text> Name, Mode, Map, IsTrap, IsTeam, Players, Spectators;

  // Fills the entry from `room`; `callback` asks for the password of this room.
  void Init(const platform::multiplayer::RoomInfo& room, Callback callback);
  const platform::multiplayer::RoomInfo& Room() const { return room_; }
  // What a touch does: the device check, the ban check, then the join or the callback.
  void OnTouched();

  // Whether `nickname` is one of the whole names of a "banned" list ("kim,lee,").
  static bool IsBanned(std::string_view banned, std::string_view nickname);

  void Awake() override;
  static void Register(engine::ComponentRegistry& registry);

 private:
  void Enter();

  platform::multiplayer::RoomInfo room_;
  Callback callback_;
};

}  // namespace game
