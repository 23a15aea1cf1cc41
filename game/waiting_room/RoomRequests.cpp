// The waiting room's buttons and the requests the master client arbitrates: ready, spectate,
// team, kick, the map selection and the start countdown.
#include <random>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Dropdown.h"
#include "game/core/IBackendManager.h"
#include "game/core/Managers.h"
#include "game/core/SceneNames.h"
#include "game/lobby/RoomWindow.h"
#include "game/rooms/NetEvent.h"
#include "game/rooms/NetworkVocabulary.h"
#include "game/rooms/PlayerHelper.h"
#include "game/rooms/RoomHelper.h"
#include "game/rooms/SessionFlags.h"
#include "game/screens/inventory/InventoryWindow.h"
#include "game/waiting_room/RoomGameManager.h"
#include "game/waiting_room/RoomTexts.h"
#include "platform/localization/Localization.h"
#include "platform/multiplayer/MultiplayerService.h"
#include "platform/multiplayer/NetworkView.h"
#include "platform/toast/Toast.h"

namespace game {

namespace mp = platform::multiplayer;
namespace texts = room_texts;
using platform::Localization;

namespace {

// Turns button presses into requests, lets the master client decide them, and drives the start of
// the match. A member's press sends a remote call to the master client, which checks the sender
// and the current state and then writes the player's property. Map changes go through the
// dropdown, whose handler writes the room's map. StartGame checks readiness and teams, closes the
// room, sets isStarted on all clients and begins the countdown; another press by the master client
// during it ends in StopGame. While isStarted is set, the ready, seat, team and map arrow requests
// are refused.
void ShowText(std::string_view key) { platform::Toast::Show(Localization::Get(key)); }

// A request naming another member than the one who sent it is dropped (and logged once).
bool FromItself(const mp::Player* player, const mp::MessageInfo& info, std::string_view request) {
  // For example, a request from actor 3 naming actor 3 passes, while one naming actor 5 is logged
  // and refused. Callers may use the player without a null check once this has returned true.
  if (player != nullptr && info.Sender != nullptr && player->ActorNumber() == info.Sender->ActorNumber()) return true;
  engine::Log::Error("Waiting room: " + std::string(request) + " from actor " +
                     std::to_string(info.Sender != nullptr ? info.Sender->ActorNumber() : 0) +
                     " names another member; ignored");
  return false;
}

}  // namespace

// A property of another type than bool counts as not ready, just like a missing one.
bool RoomGameManager::IsReady(const mp::Player& player) {
  const protocol::Value* ready = player.Property(PlayerHelper::READY_KEY);
  return ready != nullptr && ready->GetBool() != nullptr && *ready->GetBool();
}

// The press is handled in two steps, because the backend's device check answers through a
// callback. With no backend the second step runs at once.
void RoomGameManager::OnReadyButtonClick() {
  if (!AcceptPress()) return;
  // The callback may arrive after the screen is gone, so it holds a Ref and checks it instead of
  // using "this".
  engine::Ref<RoomGameManager> self(this);
  auto proceed = [self] {
    RoomGameManager* manager = self.Get();
    if (manager == nullptr) return;
    mp::MultiplayerService& service = manager->Network();
    // The role is read after the device check, so a master role gained or lost meanwhile is
    // respected. The master client is let through even when isStarted is set, since that press is
    // what stops the countdown.
    if (service.IsMasterClient()) {
      manager->StartRoutine(manager->StartAfterDelay());
    } else if (!manager->isStarted && manager->networkView() != nullptr) {
      manager->networkView()->RPC(NetworkVocabulary::TRY_READY, mp::RpcTarget::MasterClient, service.LocalPlayer());
    }
  };
  IBackendManager* backend = Managers::CurrentBackend();
  if (backend == nullptr) {
    proceed();
    return;
  }
  backend->CheckDeviceId([proceed](bool sameDevice) {
    // On another device the press is dropped and the main scene loaded; nothing is sent to the
    // room.
    if (!sameDevice) {
      Managers::LoadScene(SceneNames::MAIN);
      return;
    }
    proceed();
  });
}

// StartGame tests its conditions after the wait, so a member who stops being ready within it still
// blocks the start.
engine::Routine RoomGameManager::StartAfterDelay() {
  co_await engine::WaitForSeconds{START_DELAY};
  StartGame();
}

void RoomGameManager::TryReady(mp::Player* player, const mp::MessageInfo& info) {
  if (!Network().IsMasterClient() || !FromItself(player, info, "TryReady")) return;
  if (isStarted) {
    ShowText(texts::READY_LOCKED);
    return;
  }
  // Each request flips the current value: missing or false becomes true, true becomes false. The
  // caller sends no wanted value, so two requests in a row cancel out once the first has taken
  // effect.
  player->SetCustomProperties({{std::string(PlayerHelper::READY_KEY), protocol::Value(!IsReady(*player))}});
}

// Checks the seats locally to answer the member at once; the change itself is left to TrySpectate
// on the master client, which counts again.
void RoomGameManager::OnSpectateClicked() {
  if (isStarted || !AcceptPress()) return;
  mp::MultiplayerService& service = Network();
  const mp::Player* self = service.LocalPlayer();
  if (self == nullptr || networkView() == nullptr) return;
  if (PlayerHelper::IsPlayer(*self)) {
    if (RoomHelper::SpectatorsCount() > SPECTATOR_SEATS) {
      ShowText(texts::SPECTATORS_FULL);
      return;
    }
  } else if (RoomHelper::PlayersCount() >= RoomHelper::MaxPlayers()) {
    ShowText(texts::PLAYERS_FULL);
    return;
  }
  networkView()->RPC(NetworkVocabulary::TRY_SPECTATE, mp::RpcTarget::MasterClient, self);
}

void RoomGameManager::TrySpectate(mp::Player* player, const mp::MessageInfo& info) {
  if (!Network().IsMasterClient() || !FromItself(player, info, "TrySpectate") || isStarted) return;
  const bool isPlayer = PlayerHelper::IsPlayer(*player);
  // With 3 spectators seated a player is refused; with 2 the request goes on. The second test is
  // the mirror case, a spectator asking for one of the player seats.
  if (isPlayer && RoomHelper::SpectatorsCount() >= SPECTATOR_SEATS) {
    ShowText(texts::SPECTATORS_FULL);
    return;
  }
  if (!isPlayer && RoomHelper::PlayersCount() >= MAX_PLAYER_SEATS) {
    ShowText(texts::PLAYERS_FULL);
    return;
  }
  player->SetCustomProperties({{std::string(PlayerHelper::ISPLAYER_KEY), protocol::Value(!isPlayer)}});
}

void RoomGameManager::ChangeTeam(mp::Player* player, const mp::MessageInfo& info) {
  if (!Network().IsMasterClient() || !FromItself(player, info, "ChangeTeam")) return;
  if (isStarted || RoomHelper::IsSoloGame()) return;
  // Any team number other than RED_TEAM leads to RED_TEAM, so the two teams simply alternate.
  const std::int32_t team = PlayerHelper::GetTeamNumber(false, player) == PlayerHelper::RED_TEAM
                                ? PlayerHelper::BLUE_TEAM
                                : PlayerHelper::RED_TEAM;
  player->SetCustomProperties({{std::string(PlayerHelper::TEAM_KEY), protocol::Value(team)}});
}

void RoomGameManager::Kick(const mp::MessageInfo& info) {
  // The sender's role is checked because this call makes the client leave the room by itself.
  if (info.Sender == nullptr || !info.Sender->IsMasterClient()) {
    engine::Log::Error("Waiting room: a kick from a member who is not the master client; ignored");
    return;
  }
  ShowKicked();
  LeaveRoom();
}

void RoomGameManager::OnKicked() { ShowKicked(); }

void RoomGameManager::ShowKicked() {
  // Both the Kick call and the OnKicked callback can report the same removal; the flag keeps it to
  // one message.
  if (kickedShown_) return;
  kickedShown_ = true;
  ShowText(texts::KICKED);
}

void RoomGameManager::UpdateIsStarted(bool started, const mp::MessageInfo& /*info*/) { isStarted = started; }

void RoomGameManager::Toast(std::string msg, const mp::MessageInfo& /*info*/) { platform::Toast::Show(msg); }

void RoomGameManager::OnMapDropdownChanged() {
  const engine::Dropdown* dropdown = MapDropdown.Get();
  // A value equal to the room's map is not written, so setting the dropdown to match the room
  // causes no further property update.
  if (dropdown == nullptr || !Network().IsMasterClient() || dropdown->value == RoomHelper::GetMapNumber()) return;
  Network().CurrentRoom()->SetCustomProperties({{std::string(RoomHelper::MAP_KEY), protocol::Value(dropdown->value)}});
}

void RoomGameManager::NextMap() {
  if (timer > 0.0f) return;
  // Set before the checks below, so a refused press also starts the rest and its message cannot be
  // repeated rapidly.
  timer = MAP_ARROW_DELAY;
  if (!Network().IsMasterClient()) return ShowText(texts::ONLY_MASTER_ROOM);
  if (isStarted) return ShowText(texts::MAP_LOCKED);
  const int next = RoomHelper::GetMapNumber() + 1;
  // Wraps around at the end: with 5 entries, map 4 gives 5, which is out of range, so entry 0
  // follows.
  SetMap(next < MapOptionCount() ? next : 0);
}

void RoomGameManager::PrevMap() {
  if (timer > 0.0f) return;
  timer = MAP_ARROW_DELAY;
  if (!Network().IsMasterClient()) return ShowText(texts::ONLY_MASTER_MAP);
  if (isStarted) return ShowText(texts::MAP_LOCKED);
  const int map = RoomHelper::GetMapNumber();
  // Wraps the other way: with 5 entries, entry 0 leads to entry 4.
  SetMap(map > 0 ? map - 1 : MapOptionCount() - 1);
}

void RoomGameManager::SetMap(int value) {
  // The dropdown's change handler writes the room's map.
  if (engine::Dropdown* dropdown = MapDropdown.Get()) dropdown->SetValue(value);
}

void RoomGameManager::ShowInventoryWindow() {
  if (!AcceptPress()) return;
  const mp::Player* self = Network().LocalPlayer();
  // The start locks the inventory for everyone; being ready locks it for members other than the
  // master client.
  if (isStarted || (self != nullptr && !Network().IsMasterClient() && IsReady(*self))) {
    ShowText(texts::SETTINGS_LOCKED);
    return;
  }
  if (InventoryWindow* inventory = inventoryWindow.Get()) inventory->Show();
}

void RoomGameManager::HideInventoryWindow() {
  InventoryWindow* inventory = inventoryWindow.Get();
  if (inventory != nullptr && inventory->gameObject().ActiveSelf()) inventory->Hide();
}

// Works as a switch: while isStarted is set it stops the countdown, otherwise it tests the
// conditions and starts one. Nothing is changed until every condition has passed, so a refused
// start needs no undoing.
void RoomGameManager::StartGame() {
  mp::MultiplayerService& service = Network();
  if (!service.IsMasterClient() || networkView() == nullptr) return;
  if (isStarted) {
    StopGame();
    return;
  }
  if (RoomHelper::PlayersCount() == 0) return ShowText(texts::NO_PLAYER);
  // With 3 players and 2 of them ready, 2 < 3 holds and the whole room gets the message, so those
  // not yet ready see it as well.
  if (static_cast<int>(RoomHelper::ReadyPlayers().size()) < RoomHelper::PlayersCount()) {
    networkView()->RPC(NetworkVocabulary::TOAST, mp::RpcTarget::All, Localization::Get(texts::NOT_READY));
    return;
  }
  if (!RoomHelper::IsSoloGame() && RoomHelper::IsNoPlayerInTeam()) {
    networkView()->RPC(NetworkVocabulary::TOAST, mp::RpcTarget::All, Localization::Get(texts::TEAM_RULE));
    return;
  }
  if (engine::Dropdown* dropdown = MapDropdown.Get()) dropdown->interactable = false;
  // Closed for the length of the countdown so the members just checked stay the ones who start;
  // StopGame opens it again.
  service.CurrentRoom()->SetIsOpen(false);
  // Goes to all clients including this one, whose own isStarted is set by the same call.
  networkView()->RPC(NetworkVocabulary::UPDATE_IS_STARTED, mp::RpcTarget::All, true);
  // Started under a name because StopGame ends the routine by that name.
  StartRoutine(std::string(START_TIMER), StartTimer());
}

// Sends chat lines for 5, 4, 3, 2 and 1 with a second after each, so the level loads about five
// seconds after the first line.
engine::Routine RoomGameManager::StartTimer() {
  mp::MultiplayerService& service = Network();
  for (int i = COUNTDOWN_SECONDS; i > 0; --i) {
    const mp::ValueArray line{protocol::Value(service.NickName()),
                              protocol::Value(Localization::Format(texts::COUNTDOWN, {std::to_string(i)}))};
    service.RaiseEvent(NetEvent::CHAT, mp::ToValue(line), {.Receivers = mp::EventReceivers::All, .TargetActors = {}});
    // Entry 0 stands for a random map. At value 4, one second into the countdown, a real entry
    // replaces it; with 5 entries the draw gives 1 to 4. More than one entry is required because
    // the range would otherwise be 1 to 0, which the distribution does not allow.
    if (i == RANDOM_DRAW_AT && RoomHelper::GetMapNumber() == 0 && MapOptionCount() > 1) {
      std::uniform_int_distribution<int> draw(1, MapOptionCount() - 1);
      service.CurrentRoom()->SetCustomProperties(
          {{std::string(RoomHelper::MAP_KEY), protocol::Value(draw(GetEngine().Random()))}});
      // Records that the map was drawn rather than chosen, which lets ResetRandomMap restore entry
      // 0.
      SessionFlags::Of(GetEngine()).isRandom = true;
    }
    co_await engine::WaitForSeconds{1.0f};
  }
  service.DestroyAll();
  service.LoadLevel(RoomHelper::GameMode() == RoomHelper::Mode::Survival ? SceneNames::SURVIVAL_NORMAL
                                                                         : SceneNames::RACING_NORMAL);
}

void RoomGameManager::StopGame() {
  mp::MultiplayerService& service = Network();
  if (!service.IsMasterClient() || networkView() == nullptr) return;
  if (engine::Dropdown* dropdown = MapDropdown.Get()) dropdown->interactable = true;
  // Without this the routine would run on and load the level although the start was called off.
  StopRoutine(START_TIMER);
  ResetRandomMap();
  service.CurrentRoom()->SetIsOpen(true);
  const mp::ValueArray line{protocol::Value(service.NickName()), protocol::Value(Localization::Get(texts::STOPPED))};
  service.RaiseEvent(NetEvent::CHAT, mp::ToValue(line), {.Receivers = mp::EventReceivers::All, .TargetActors = {}});
  networkView()->RPC(NetworkVocabulary::UPDATE_IS_STARTED, mp::RpcTarget::All, false);
}

void RoomGameManager::ResetRandomMap() {
  SessionFlags& flags = SessionFlags::Of(GetEngine());
  // When the countdown is stopped before the draw, or the map was picked by hand, the flag is
  // unset and the room's map stays as it is.
  if (!flags.isRandom) return;
  flags.isRandom = false;
  Network().CurrentRoom()->SetCustomProperties({{std::string(RoomHelper::MAP_KEY), protocol::Value(0)}});
}

void RoomGameManager::OnRoomSettingClicked() {
  if (isStarted) return;
  engine::Ref<RoomGameManager> self(this);
  if (RoomWindow* window = roomWindow.Get()) {
    // Gives the form a way to ask whether the match has begun since it opened; the Ref makes the
    // answer false once this component is gone.
    window->Modify([self] { return self.Get() != nullptr && self.Get()->isStarted; });
  }
}

}  // namespace game
