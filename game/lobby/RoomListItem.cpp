/*
 * Fills one entry of the lobby's list from a room's properties and turns a touch on it into a
 * join. Awake has to find the labels before Init can write to them. A touch runs from OnTouched
 * through the backend's device check to Enter, which works on the room copy that Init stored;
 * without a backend it goes straight to Enter.
 */
#include "game/lobby/RoomListItem.h"

#include <algorithm>
#include <span>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/Constants.h"
#include "game/core/IBackendManager.h"
#include "game/core/Managers.h"
#include "game/core/SceneNames.h"
#include "game/lobby/LobbyMessages.h"
#include "game/rooms/NetworkVocabulary.h"
#include "game/screens/common/WindowTemplate.h"
#include "platform/localization/Localization.h"
#include "platform/multiplayer/MultiplayerService.h"
#include "platform/toast/Toast.h"

namespace game {
namespace {

namespace msg = lobby_messages;
using platform::Localization;
using platform::multiplayer::RoomInfo;

// Returns a pointer into the room's own properties, or null for a missing key, so the room must
// outlive its use.
const protocol::Value* Listed(const RoomInfo& room, std::string_view key) {
  const auto found = room.properties.find(key);
  return found != room.properties.end() ? &found->second : nullptr;
}

// A missing property and one of another type both read as 0, which Init takes as racing for the
// mode and as the first entry for the map.
std::int32_t IntOf(const RoomInfo& room, std::string_view key) {
  const protocol::Value* value = Listed(room, key);
  const std::int32_t* number = value != nullptr ? value->GetInt() : nullptr;
  return number != nullptr ? *number : 0;
}

bool BoolOf(const RoomInfo& room, std::string_view key) {
  const protocol::Value* value = Listed(room, key);
  const bool* flag = value != nullptr ? value->GetBool() : nullptr;
  return flag != nullptr && *flag;
}

void SetText(const engine::Ref<engine::Text>& text, std::string value) {
  if (engine::Text* shown = text.Get()) shown->text = std::move(value);
}

}  // namespace

void RoomListItem::Awake() {
  engine::GameObject& root = gameObject();
  button = root.GetComponent<engine::Button>();
  Name = screens::PartOf<engine::Text>(root, "Name");
  Mode = screens::PartOf<engine::Text>(root, "Mode");
  Map = screens::PartOf<engine::Text>(root, "Map");
  IsTrap = screens::PartOf<engine::Text>(root, "IsTrap");
  IsTeam = screens::PartOf<engine::Text>(root, "IsTeam");
  Players = screens::PartOf<engine::Text>(root, "Players");
  Spectators = screens::PartOf<engine::Text>(root, "Spectators");
  if (engine::Button* touch = button.Get()) touch->onClick.AddListener([this] { OnTouched(); });
}

void RoomListItem::Init(const RoomInfo& room, Callback callback) {
  // The entry keeps its own copy because the touch comes later, when the caller's room may be
  // gone.
  room_ = room;
  callback_ = std::move(callback);
  // "mode" other than the int 1 reads as racing, as everywhere else.
  const bool survival = IntOf(room, NetworkVocabulary::MODE) == 1;
  const std::int32_t map = IntOf(room, NetworkVocabulary::MAP);
  SetText(Name, room.name);
  SetText(Mode, Localization::Get(survival ? msg::MODE_SURVIVAL : msg::MODE_RACING));
  // Binding the temporary span to a const reference keeps it alive to the end of the function.
  const auto& maps = survival ? std::span<const std::string_view>(Constants::SurvivalMaps)
                              : std::span<const std::string_view>(Constants::RacingMaps);
  // A map number outside the mode's list leaves the label blank instead of reading past the array.
  SetText(Map, map >= 0 && static_cast<std::size_t>(map) < maps.size()
                   ? Localization::Get(maps[static_cast<std::size_t>(map)])
                   : std::string());
  SetText(IsTrap, BoolOf(room, NetworkVocabulary::IS_TRAP) ? Localization::Get(msg::TRAP_MATCH) : std::string());
  SetText(IsTeam, Localization::Get(BoolOf(room, NetworkVocabulary::IS_TEAM) ? msg::TEAM_MATCH : msg::SOLO_MATCH));
  const std::int32_t players = IntOf(room, NetworkVocabulary::PLAYERS);
  // RoomWindow adds the spectator seats to the capacity when it sets the room's maximum, so they
  // come off again here.
  const int seats = static_cast<int>(room.maxPlayers) - NetworkVocabulary::SPECTATOR_SEATS;
  SetText(Players, Localization::Format(msg::PLAYERS, {std::to_string(players), std::to_string(seats)}));
  // Whoever is in the room and not counted as a player is a spectator: 7 present with 5 players
  // gives 2. The floor of 0 covers a player count that is ahead of the room's, such as 5 against
  // 4.
  const int spectators = std::max(0, static_cast<int>(room.playerCount) - players);
  SetText(Spectators, Localization::Format(msg::SPECTATORS, {std::to_string(spectators)}));
}

bool RoomListItem::IsBanned(std::string_view banned, std::string_view nickname) {
  // For "kim,lee," this compares "kim", cuts the list to "lee,", compares "lee" and ends on the
  // empty rest. "ki" matches nothing, since whole names are compared.
  while (!banned.empty()) {
    const std::size_t comma = banned.find(',');
    if (banned.substr(0, comma) == nickname) return true;
    // The last name may lack a comma. Without this break, npos + 1 would wrap to 0, nothing would
    // be cut and the loop would not end.
    if (comma == std::string_view::npos) break;
    banned.remove_prefix(comma + 1);
  }
  return false;
}

void RoomListItem::OnTouched() {
  IBackendManager* backend = Managers::CurrentBackend();
  if (backend == nullptr) {
    Enter();
    return;
  }
  // The reply may come after this entry is gone, so the callback holds a Ref and looks the entry
  // up again instead of capturing this.
  engine::Ref<RoomListItem> self(this);
  backend->CheckDeviceId([self](bool confirmed) {
    if (!confirmed) {
      Managers::LoadScene(SceneNames::MAIN);
      return;
    }
    if (RoomListItem* item = self.Get()) item->Enter();
  });
}

void RoomListItem::Enter() {
  auto& service = platform::multiplayer::MultiplayerService::Of(GetEngine());
  const protocol::Value* banned = Listed(room_, NetworkVocabulary::BANNED);
  const std::string* names = banned != nullptr ? banned->GetString() : nullptr;
  // The ban is checked before the password, so a banned player is not prompted for one. A room
  // without a ban list bars nobody.
  if (names != nullptr && IsBanned(*names, service.NickName())) {
    platform::Toast::Show(Localization::Get(msg::BANNED));
    return;
  }
  // The server keeps the password to itself: the list says only whether there is one.
  if (!room_.hasPassword) {
    service.JoinRoom(room_.name);
    return;
  }
  if (callback_) callback_(room_);
}

void RoomListItem::Register(engine::ComponentRegistry& registry) { registry.Register<RoomListItem>("RoomListItem"); }

}  // namespace game
