// The waiting room's member lists and the per-member user window.
#include <string>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/IBackendManager.h"
#include "game/core/Managers.h"
#include "game/core/UIHelper.h"
#include "game/rooms/NetworkVocabulary.h"
#include "game/rooms/PlayerHelper.h"
#include "game/rooms/RoomHelper.h"
#include "game/screens/common/WindowTemplate.h"
#include "game/waiting_room/RoomGameManager.h"
#include "game/waiting_room/RoomTexts.h"
#include "platform/localization/Localization.h"
#include "platform/multiplayer/MultiplayerService.h"
#include "platform/multiplayer/NetworkView.h"

namespace game {

namespace mp = platform::multiplayer;
namespace texts = room_texts;
using platform::Localization;

namespace {

// Rebuilds the players' and spectators' lists from the room's member properties, and runs the
// window that opens when another member's entry is pressed. Entries keep no state of their own:
// each rebuild clears both lists and reads the properties again, while a press looks its member up
// by actor number. Pressing one's own player entry in a team room asks the master client for the
// other team instead. The user window remembers just an actor number, which its friend, hand-over
// and kick actions resolve anew through UserWindowPlayer.
constexpr engine::Color RED = engine::Color::FromBytes(230, 70, 70);
constexpr engine::Color BLUE = engine::Color::FromBytes(70, 130, 240);

// An entry template without this part, or with a part that has no Text, is left as it is.
void SetPart(engine::GameObject& entry, std::string_view part, const std::string& text) {
  if (auto* label = screens::PartOf<engine::Text>(entry, part)) label->SetLiteral(text);
}

}  // namespace

// Does nothing until both lists are found and the client is in a room, so an early call is
// harmless. Both button labels are refreshed here too, since they depend on who is master client
// and whether the local member plays.
void RoomGameManager::UpdatePlayersList() {
  mp::MultiplayerService& service = Network();
  engine::GameObject* players = PlayersList.Get();
  engine::GameObject* spectators = SpectatorsList.Get();
  if (players == nullptr || spectators == nullptr || !service.InRoom()) return;
  // Emptied before filling; otherwise each refresh would add a second entry for every member.
  UIHelper::removeAllChildren(*players);
  UIHelper::removeAllChildren(*spectators);
  if (engine::Text* label = ReadyButtonText.Get()) {
    UIHelper::Localize(*label, std::string(service.IsMasterClient() ? texts::START_BUTTON : texts::READY_BUTTON));
  }
  if (engine::Text* label = SpectatorsButtonText.Get(); label != nullptr && service.LocalPlayer() != nullptr) {
    UIHelper::Localize(*label, std::string(PlayerHelper::IsPlayer(*service.LocalPlayer()) ? texts::SPECTATE_BUTTON
                                                                                          : texts::RELEASE_BUTTON));
  }
  const bool solo = RoomHelper::IsSoloGame();
  for (mp::Player* member : service.PlayerList()) {
    const bool isPlayer = PlayerHelper::IsPlayer(*member);
    engine::GameObject* entry = GetEngine().Instantiate(isPlayer ? PLAYER_ENTRY : SPECTATOR_ENTRY, {}, 0.0f,
                                                        &(isPlayer ? players : spectators)->transform());
    if (entry == nullptr) return;  // the engine has logged why
    entry->SetName(member->NickName());
    SetPart(*entry, "Name", member->NickName());
    std::string state;
    // The master client's mark wins over the ready mark, so a master client who is also ready
    // shows just as master. A spectator's "ready" is never shown, even if the property is still
    // set.
    if (member->IsMasterClient()) {
      state = Localization::Get(texts::MASTER);
    } else if (isPlayer && IsReady(*member)) {
      state = Localization::Get(texts::READY);
    }
    SetPart(*entry, "State", state);
    // Copied by value because the press comes later, when the Player pointer from this loop may no
    // longer be valid.
    const std::int32_t actor = member->ActorNumber();
    const bool local = member->IsLocal();
    if (isPlayer) {
      SetPart(*entry, "Level", std::to_string(PlayerHelper::GetLevel(*member)));
      if (auto* team = screens::PartOf<engine::Text>(*entry, "Team")) {
        const bool red = PlayerHelper::GetTeamNumber(false, member) == PlayerHelper::RED_TEAM;
        // A solo room shows no team name, though the colour is still set on the empty label.
        team->SetLiteral(solo ? std::string() : Localization::Get(red ? texts::TEAM_A : texts::TEAM_B));
        screens::SetColor(*team, red ? RED : BLUE);
      }
    }
    auto* button = entry->GetComponent<engine::Button>();
    if (button == nullptr) continue;
    button->onClick.AddListener([this, actor, local, isPlayer] {
      mp::MultiplayerService& network = Network();
      // Looked up at the press: a member who has left since the list was built gives null, and the
      // press is dropped.
      mp::Player* touched = network.CurrentRoom() != nullptr ? network.CurrentRoom()->GetPlayer(actor) : nullptr;
      if (touched == nullptr) return;
      if (!local) {
        ShowUserWindow(*touched);
      } else if (isPlayer && !RoomHelper::IsSoloGame() && networkView() != nullptr) {
        // The request names the local member itself; ChangeTeam on the master client drops one
        // whose named player is not its sender.
        networkView()->RPC(NetworkVocabulary::CHANGE_TEAM, mp::RpcTarget::MasterClient, touched);
      }
    });
  }
}

void RoomGameManager::ShowUserWindow(const mp::Player& player) {
  engine::GameObject* window = UserWindow.Get();
  if (window == nullptr) return;
  // The number is kept rather than the Player, so a window left open after its member leaves
  // resolves to null instead of a stale object.
  userWindowActor_ = player.ActorNumber();
  window->SetActive(true);
  if (auto* status = screens::PartOf<engine::Text>(*window, "Background/StatusBar/Text"))
    status->SetLiteral(player.NickName());
}

void RoomGameManager::HideUserWindow() {
  if (engine::GameObject* window = UserWindow.Get()) window->SetActive(false);
}

// Null when the client is in no room; each action that uses the result checks it first.
mp::Player* RoomGameManager::UserWindowPlayer() const {
  const mp::Room* room = Network().CurrentRoom();
  return room != nullptr ? room->GetPlayer(userWindowActor_) : nullptr;
}

void RoomGameManager::AddFriendOfUserWindow() {
  const mp::Player* player = UserWindowPlayer();
  IBackendManager* backend = Managers::CurrentBackend();
  if (player != nullptr && backend != nullptr) backend->AddFriend(*player);
}

void RoomGameManager::HandOverToUserWindow() {
  mp::MultiplayerService& service = Network();
  const mp::Player* player = UserWindowPlayer();
  // Asked at the press, not when the window opened, because the master role can move to another
  // member in between.
  if (!service.IsMasterClient() || player == nullptr) return;
  service.SetMasterClient(*player);
  HideUserWindow();
}

void RoomGameManager::KickUserWindow() {
  mp::MultiplayerService& service = Network();
  const mp::Player* player = UserWindowPlayer();
  // All conditions are tested before anything is sent, so neither the call nor the removal goes
  // out alone.
  if (!service.IsMasterClient() || player == nullptr || networkView() == nullptr) return;
  // The kicked client shows why; the server removes it and lists its nickname as banned.
  networkView()->RPC(NetworkVocabulary::KICK, *player);
  // Follows the remote call, as a member already removed from the room could no longer receive it.
  service.KickPlayer(*player);
  HideUserWindow();
}

void RoomGameManager::ShowExitWindow() {
  if (engine::GameObject* window = ExitWindow.Get()) window->SetActive(true);
}

void RoomGameManager::HideExitWindow() {
  if (engine::GameObject* window = ExitWindow.Get()) window->SetActive(false);
}

}  // namespace game
