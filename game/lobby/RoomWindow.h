#pragma once

#include <functional>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ComponentRegistry;
class Dropdown;
class GameObject;
class InputField;
class LocalizedText;
class Toggle;
class ToggleGroup;
}  // namespace engine

namespace game {

// The room form (template TEMPLATE, built over a canvas, inactive). In the lobby it creates a
// room (ShowCreate, then CreateRoom from its confirm button); in the waiting room it changes
// the current room's settings (Modify, then UpdateRoom from the same button). Title and
// password are part of the creation only.
class RoomWindow : public engine::Component {
 public:
  static constexpr std::string_view TEMPLATE = "UI/Lobby/RoomWindow";
  static constexpr int MAX_PLAYERS = 4;  // the largest player capacity

  engine::Ref<engine::InputField> Name, Password;
  engine::Ref<engine::Dropdown> ModeDropdown;    // 0 racing, 1 survival
  engine::Ref<engine::ToggleGroup> IsTeamGroup;  // toggles "Solo" and "Team"
  engine::Ref<engine::Toggle> IsTrap;
  engine::Ref<engine::Dropdown> Players;  // option v: MAX_PLAYERS − v players

  // The lobby: opens the form for a new room.
  void ShowCreate();
  // Checks the device, then (in the lobby, not busy) the title, and creates the room.
  void CreateRoom();
  // The waiting room: the master client opens the form on the current room's settings;
  // `isGameStarted` tells UpdateRoom whether a start has begun since.
  void Modify(std::function<bool()> isGameStarted);
  // Applies the form to the current room and closes it, unless the game has started or the
  // capacity is below the current players.
  void UpdateRoom();
  void Hide();
  bool IsShown() const;

  // The form's choices.
  int Capacity() const;  // MAX_PLAYERS − the Players option
  bool IsTeam() const;   // the active toggle of IsTeamGroup is "Team"

  void Awake() override;
  static void Register(engine::ComponentRegistry& registry);

 private:
  void Open(bool modify);
  void Confirm();
  void SetTeam(bool team);

  engine::Ref<engine::Toggle> solo_, team_;
  engine::Ref<engine::LocalizedText> title_, confirmText_;
  engine::Ref<engine::GameObject> nameGroup_, passwordGroup_;
  bool modify_ = false;
  std::function<bool()> isGameStarted_;
};

}  // namespace game
