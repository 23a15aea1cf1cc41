/*
 * Runs one window for two jobs, creating a room and modifying the current one, with modify_
 * deciding what Confirm does. Awake finds the controls and fills the dropdowns, whose option
 * indexes carry the values that are later read back. Creating waits for the device check, then
 * reads the controls and sends the request. Modifying presets the controls from the room and
 * writes the choices back to it on confirmation.
 */
#include "game/lobby/RoomWindow.h"

#include <algorithm>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/Toggle.h"
#include "game/core/IBackendManager.h"
#include "game/core/Managers.h"
#include "game/core/SceneNames.h"
#include "game/lobby/LobbyMessages.h"
#include "game/lobby/RoomTitle.h"
#include "game/rooms/NetworkVocabulary.h"
#include "game/rooms/RoomHelper.h"
#include "game/screens/common/WindowTemplate.h"
#include "platform/localization/Localization.h"
#include "platform/multiplayer/MultiplayerService.h"
#include "platform/toast/Toast.h"

namespace game {
namespace {

namespace msg = lobby_messages;
using platform::Localization;
using platform::multiplayer::MultiplayerService;
using protocol::Value;

void Toast(std::string_view key) { platform::Toast::Show(Localization::Get(key)); }

}  // namespace

void RoomWindow::Awake() {
  engine::GameObject& window = gameObject();
  title_ = screens::PartOf<engine::LocalizedText>(window, "Background/Title");
  nameGroup_ = screens::PartOf(window, "Background/NameGroup");
  passwordGroup_ = screens::PartOf(window, "Background/PasswordGroup");
  Name = screens::PartOf<engine::InputField>(window, "Background/NameGroup/Name");
  Password = screens::PartOf<engine::InputField>(window, "Background/PasswordGroup/Password");
  ModeDropdown = screens::PartOf<engine::Dropdown>(window, "Background/ModeGroup/ModeDropdown");
  IsTeamGroup = screens::PartOf<engine::ToggleGroup>(window, "Background/IsTeamGroup");
  solo_ = screens::PartOf<engine::Toggle>(window, "Background/IsTeamGroup/Solo");
  team_ = screens::PartOf<engine::Toggle>(window, "Background/IsTeamGroup/Team");
  IsTrap = screens::PartOf<engine::Toggle>(window, "Background/TrapGroup/IsTrap");
  Players = screens::PartOf<engine::Dropdown>(window, "Background/PlayersGroup/Players");
  confirmText_ = screens::PartOf<engine::LocalizedText>(window, "Background/Confirm/Text");

  for (engine::InputField* field : {Name.Get(), Password.Get()}) {
    if (field != nullptr) screens::WireInputField(*field);
  }
  if (engine::Dropdown* mode = ModeDropdown.Get()) {
    screens::WireDropdown(*mode);
    // The order matters: the option index is stored as the room's MODE property, where 1 is read
    // as survival.
    mode->options = {Localization::Get(msg::MODE_RACING), Localization::Get(msg::MODE_SURVIVAL)};
    mode->RefreshShownValue();
  }
  if (engine::Dropdown* players = Players.Get()) {
    screens::WireDropdown(*players);
    players->options.clear();
    // Option v stands for MAX_PLAYERS - v, so the list runs from MAX_PLAYERS down to 1. Capacity
    // and Modify rely on this order.
    for (int v = 0; v < MAX_PLAYERS; ++v) {
      players->options.push_back(Localization::Format(msg::PLAYERS_OPTION, {std::to_string(MAX_PLAYERS - v)}));
    }
    players->RefreshShownValue();
  }
  for (engine::Toggle* toggle : {solo_.Get(), team_.Get(), IsTrap.Get()}) {
    if (toggle != nullptr) screens::WireToggle(*toggle);
  }
  // Sharing a group makes solo and team exclude each other, and IsTeam later reads the choice from
  // that group.
  if (engine::ToggleGroup* group = IsTeamGroup.Get()) {
    for (engine::Toggle* toggle : {solo_.Get(), team_.Get()}) {
      if (toggle != nullptr) toggle->SetGroup(group);
    }
  }
  screens::OnClick(window, "Background/Close", [this] { Hide(); });
  screens::OnClick(window, "Background/Confirm", [this] { Confirm(); });
}

bool RoomWindow::IsShown() const { return gameObject().ActiveSelf(); }

void RoomWindow::Hide() { gameObject().SetActive(false); }

// The name and password groups are hidden when modifying, because UpdateRoom changes neither.
void RoomWindow::Open(bool modify) {
  modify_ = modify;
  gameObject().SetActive(true);  // wakes the window the first time
  // The parts used from here on are found in Awake, so they can be read only after the activation
  // above.
  if (engine::GameObject* group = nameGroup_.Get()) group->SetActive(!modify);
  if (engine::GameObject* group = passwordGroup_.Get()) group->SetActive(!modify);
  if (engine::LocalizedText* title = title_.Get())
    title->SetKey(std::string(modify ? msg::WINDOW_MODIFY_TITLE : msg::WINDOW_CREATE_TITLE));
  if (engine::LocalizedText* text = confirmText_.Get())
    text->SetKey(std::string(modify ? msg::WINDOW_APPLY : msg::WINDOW_CREATE));
}

void RoomWindow::ShowCreate() {
  // Drops the check that an earlier Modify may have left, along with whatever it captured.
  isGameStarted_ = {};
  Open(false);
}

void RoomWindow::Confirm() {
  if (modify_) {
    UpdateRoom();
  } else {
    CreateRoom();
  }
}

// Turns the option index back into a player count: index 0 is MAX_PLAYERS and index 2 is two
// fewer. Without the dropdown the result is MAX_PLAYERS.
int RoomWindow::Capacity() const {
  const engine::Dropdown* players = Players.Get();
  return MAX_PLAYERS - (players != nullptr ? players->value : 0);
}

bool RoomWindow::IsTeam() const {
  const engine::ToggleGroup* group = IsTeamGroup.Get();
  if (group == nullptr) return false;
  for (const engine::Toggle* toggle : group->ActiveToggles()) {
    // The choice is recognized by the object's name, so renaming "Team" in the template would make
    // every room solo.
    if (toggle->gameObject().Name() == "Team") return true;
  }
  return false;
}

void RoomWindow::SetTeam(bool team) {
  // Switching one on switches the other off through the group.
  if (engine::Toggle* on = (team ? team_ : solo_).Get()) on->SetIsOn(true);
  // Switching on comes first, so the pair is not left with both off in between. This line also
  // settles the pair if the toggles have no group.
  if (engine::Toggle* off = (team ? solo_ : team_).Get()) off->SetIsOn(false);
}

void RoomWindow::CreateRoom() {
  IBackendManager* backend = Managers::CurrentBackend();
  if (backend == nullptr) return;
  engine::Ref<RoomWindow> self(this);
  // The callback may run after the window has closed for good, so it holds a Ref rather than this.
  backend->CheckDeviceId([self](bool confirmed) {
    if (!confirmed) {
      Managers::LoadScene(SceneNames::MAIN);
      return;
    }
    RoomWindow* window = self.Get();
    // The backend is looked up afresh too, since the one that took the request may no longer be
    // current when the reply arrives.
    IBackendManager* manager = Managers::CurrentBackend();
    if (window == nullptr || manager == nullptr) return;
    MultiplayerService& service = MultiplayerService::Of(window->GetEngine());
    // The loading flag is set below once a request is sent, so a second confirmation does nothing
    // while the first is pending.
    if (!service.InLobby() || manager->IsLoading()) return;

    const engine::InputField* name = window->Name.Get();
    std::string title = name != nullptr ? name->text : std::string();
    // The default title goes through the same check as a typed one, so a nickname can also make it
    // too long or bring in refused characters.
    if (title.empty()) title = RoomTitle::Default(service.NickName());
    if (const auto problem = RoomTitle::Check(title)) {
      Toast(*problem);
      return;
    }
    const int capacity = window->Capacity();
    platform::multiplayer::RoomOptions options;
    // The service's limit covers everyone in the room, so the spectator seats are added to the
    // players' capacity. The sum has to fit in 8 bits.
    options.MaxPlayers = static_cast<std::uint8_t>(capacity + NetworkVocabulary::SPECTATOR_SEATS);
    options.CleanupCacheOnLeave = false;  // the waiting room removes a leaving player's objects
    for (std::string_view key : NetworkVocabulary::NORMAL_ROOM_LOBBY_KEYS)
      options.CustomRoomPropertiesForLobby.emplace_back(key);
    const engine::Dropdown* mode = window->ModeDropdown.Get();
    const engine::Toggle* trap = window->IsTrap.Get();
    const engine::InputField* password = window->Password.Get();
    // The room starts with one player, its creator, and with map 0. A missing control falls back
    // to racing, no trap phase or solo.
    options.CustomRoomProperties = {
        {std::string(NetworkVocabulary::MODE), Value(static_cast<std::int32_t>(mode != nullptr ? mode->value : 0))},
        {std::string(NetworkVocabulary::PLAYERS), Value(static_cast<std::int32_t>(1))},
        {std::string(NetworkVocabulary::MAP), Value(static_cast<std::int32_t>(0))},
        {std::string(NetworkVocabulary::IS_TRAP), Value(trap != nullptr && trap->isOn)},
        {std::string(NetworkVocabulary::IS_TEAM), Value(window->IsTeam())},
        {std::string(NetworkVocabulary::BANNED), Value(std::string())},
        {std::string(NetworkVocabulary::PASSWORD), Value(password != nullptr ? password->text : std::string())},
    };
    // Returning before the loading flag is set matters: no room callback would follow a request
    // that was not sent, and the guard above would block further tries.
    if (!service.CreateRoom(title, options)) {
      Toast(msg::CREATE_FAILED);  // not sent: the service has logged why
      return;
    }
    manager->SetIsLoading(true);  // until the room is created or the creation fails
  });
}

void RoomWindow::Modify(std::function<bool()> isGameStarted) {
  MultiplayerService& service = MultiplayerService::Of(GetEngine());
  const platform::multiplayer::Room* room = service.CurrentRoom();
  // The check comes before any change, so a refused call leaves the window and the stored start
  // check as they were.
  if (room == nullptr || !service.IsMasterClient()) {
    Toast(msg::MODIFY_MASTER_ONLY);
    return;
  }
  isGameStarted_ = std::move(isGameStarted);
  // Opening comes before the presets below, because on first use the controls are found only when
  // the window wakes.
  Open(true);
  SetTeam(!RoomHelper::IsSoloGame());
  const Value* trap = room->Property(NetworkVocabulary::IS_TRAP);
  // A missing or non-bool property switches the toggle off.
  if (engine::Toggle* toggle = IsTrap.Get()) toggle->SetIsOn(trap != nullptr && trap->GetBool() && *trap->GetBool());
  if (engine::Dropdown* mode = ModeDropdown.Get()) mode->SetValue(static_cast<int>(RoomHelper::GameMode()));
  // This is the inverse of Capacity: a room for MAX_PLAYERS selects index 0 and a room for one
  // selects the last. The clamp keeps the index inside the list for a limit outside that range.
  if (engine::Dropdown* players = Players.Get())
    players->SetValue(std::clamp(MAX_PLAYERS - RoomHelper::MaxPlayers(), 0, MAX_PLAYERS - 1));
}

void RoomWindow::UpdateRoom() {
  // The game may start while the window is open, so this is asked again at confirmation. An empty
  // function counts as not started.
  if (isGameStarted_ && isGameStarted_()) {
    Toast(msg::MODIFY_AFTER_START);
    Hide();
    return;
  }
  MultiplayerService& service = MultiplayerService::Of(GetEngine());
  platform::multiplayer::Room* room = service.CurrentRoom();
  if (room == nullptr) return;
  const int capacity = Capacity();
  // A capacity equal to the present players is allowed: with 5 players, 5 passes and 4 is refused.
  // The window stays open for another choice.
  if (capacity < RoomHelper::PlayersCount()) {
    Toast(msg::MODIFY_BELOW_PLAYERS);
    return;
  }
  room->SetMaxPlayers(static_cast<std::uint8_t>(capacity + NetworkVocabulary::SPECTATOR_SEATS));
  const engine::Toggle* trap = IsTrap.Get();
  platform::multiplayer::Properties changes{
      {std::string(NetworkVocabulary::IS_TEAM), Value(IsTeam())},
      {std::string(NetworkVocabulary::IS_TRAP), Value(trap != nullptr && trap->isOn)},
  };
  const engine::Dropdown* mode = ModeDropdown.Get();
  const int chosen = mode != nullptr ? mode->value : 0;
  // Map numbers index a separate list for each mode, so a new mode resets the map to 0; racing map
  // 7, for instance, has no survival picture. With the mode unchanged, the chosen map is kept.
  if (chosen != static_cast<int>(RoomHelper::GameMode())) {
    changes.insert_or_assign(std::string(NetworkVocabulary::MODE), Value(static_cast<std::int32_t>(chosen)));
    changes.insert_or_assign(std::string(NetworkVocabulary::MAP), Value(static_cast<std::int32_t>(0)));
  }
  room->SetCustomProperties(changes);
  Hide();
}

void RoomWindow::Register(engine::ComponentRegistry& registry) { registry.Register<RoomWindow>("RoomWindow"); }

}  // namespace game
