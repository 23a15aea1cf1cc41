/*
 * Runs the waiting room screen and keeps it in step with the multiplayer room. The state lives in
 * the custom properties of the room and its players: this client writes its own, and the screen
 * follows when the change is announced through the On... callbacks. So Start writes the player's
 * "isPlayer" value, and OnIsPlayerChanged later creates the ninja or turns to watching. The master
 * client also opens the room, publishes the player count and clears up after those who leave.
 * Leaving by choice, losing the room and losing the connection each have their own path out.
 */
#include "game/waiting_room/RoomGameManager.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Camera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/FollowCamera.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "game/character/GameController.h"
#include "game/character/Ninja.h"
#include "game/core/CameraHelper.h"
#include "game/core/Constants.h"
#include "game/core/GameEvent.h"
#include "game/core/Managers.h"
#include "game/core/SceneNames.h"
#include "game/core/UIHelper.h"
#include "game/lobby/RoomBackground.h"
#include "game/lobby/RoomWindow.h"
#include "game/rooms/NetEvent.h"
#include "game/rooms/NetworkVocabulary.h"
#include "game/rooms/PlayerHelper.h"
#include "game/rooms/RoomHelper.h"
#include "game/rooms/SessionFlags.h"
#include "game/screens/common/WindowTemplate.h"
#include "game/screens/inventory/InventoryWindow.h"
#include "game/waiting_room/RoomTexts.h"
#include "game/waiting_room/WatchModes.h"
#include "platform/localization/Localization.h"
#include "platform/multiplayer/MultiplayerService.h"
#include "platform/multiplayer/NetworkView.h"
#include "platform/toast/Toast.h"

namespace game {

namespace mp = platform::multiplayer;
namespace texts = room_texts;
using platform::Localization;

void RoomGameManager::Awake() {
  // Remote calls arrive by name, so each handler is bound to the shared name that other clients
  // send.
  RegisterRpc(std::string(NetworkVocabulary::UPDATE_IS_STARTED), &RoomGameManager::UpdateIsStarted);
  RegisterRpc(std::string(NetworkVocabulary::TOAST), &RoomGameManager::Toast);
  RegisterRpc(std::string(NetworkVocabulary::TRY_READY), &RoomGameManager::TryReady);
  RegisterRpc(std::string(NetworkVocabulary::TRY_SPECTATE), &RoomGameManager::TrySpectate);
  RegisterRpc(std::string(NetworkVocabulary::CHANGE_TEAM), &RoomGameManager::ChangeTeam);
  RegisterRpc(std::string(NetworkVocabulary::KICK), &RoomGameManager::Kick);

  // This component sits on the screen's own root, so the paths below are relative to it.
  engine::GameObject& screen = gameObject();
  RoomInfo = screens::PartOf(screen, "RoomInfo");
  PlayersList = screens::PartOf(screen, "Players/List");
  SpectatorsList = screens::PartOf(screen, "Spectators/List");
  MapDropdown = screens::PartOf<engine::Dropdown>(screen, "MapSelector/MapDropdown");
  if (engine::Dropdown* dropdown = MapDropdown.Get()) {
    screens::WireDropdown(*dropdown);
    // Code that follows the room sets the value with SetValueWithoutNotify, so such updates do not
    // come back here as if the player had chosen a map.
    dropdown->onValueChanged.AddListener([this](int) { OnMapDropdownChanged(); });
  }
  ReadyButtonText = screens::PartOf<engine::Text>(screen, "Buttons/ReadyButton/Text");
  SpectatorsButtonText = screens::PartOf<engine::Text>(screen, "Buttons/SpectateButton/Text");
  UserWindow = screens::PartOf(screen, "UserWindow");
  ExitWindow = screens::PartOf(screen, "ExitWindow");
  spectatorHelper = GetComponent<SpectatorHelper>();
  if (SpectatorHelper* helper = spectatorHelper.Get()) {
    helper->SpectatorMessage = screens::PartOf<engine::Text>(screen, "SpectatorMessage");
  }

  screens::OnClick(screen, "MapSelector/NextMap", [this] { NextMap(); });
  screens::OnClick(screen, "MapSelector/PrevMap", [this] { PrevMap(); });
  screens::OnClick(screen, "Buttons/ReadyButton", [this] { OnReadyButtonClick(); });
  screens::OnClick(screen, "Buttons/SpectateButton", [this] { OnSpectateClicked(); });
  screens::OnClick(screen, "Buttons/InventoryButton", [this] { ShowInventoryWindow(); });
  screens::OnClick(screen, "Buttons/SettingButton", [this] { OnRoomSettingClicked(); });
  screens::OnClick(screen, "Buttons/ExitButton", [this] { ShowExitWindow(); });
  // The buttons of both windows are wired here once, whether the windows are open or not; a
  // missing window just goes without handlers.
  if (engine::GameObject* window = UserWindow.Get()) {
    screens::OnClick(*window, "Background/CloseButton", [this] { HideUserWindow(); });
    screens::OnClick(*window, "Background/FriendButton", [this] { AddFriendOfUserWindow(); });
    screens::OnClick(*window, "Background/MasterButton", [this] { HandOverToUserWindow(); });
    screens::OnClick(*window, "Background/KickButton", [this] { KickUserWindow(); });
  }
  if (engine::GameObject* window = ExitWindow.Get()) {
    screens::OnClick(*window, "Background/Cancel", [this] { HideExitWindow(); });
    screens::OnClick(*window, "Background/Leave", [this] { LeaveRoom(); });
  }

  // Creation: no banner here; the connection survives a short stay in the background.
  if (Managers* managers = Managers::Instance(); managers != nullptr && managers->Ad) managers->Ad->HideBanner();
  Network().SetKeepAliveInBackground(NetworkVocabulary::KEEP_ALIVE_WAITING_ROOM);
  // Held in a member so that OnDestroy can end the subscription before the captured component is
  // gone.
  characterChanged_ = platform::EventSubscription(GameEvent::CHARACTER_CHANGED, [this] { ChangeSkin(); });
}

void RoomGameManager::Start() {
  const IBackendManager* backend = Managers::CurrentBackend();
  // Zero is a valid balance; only a value below it ends the visit. Without a backend the check is
  // passed over.
  if (backend != nullptr && backend->Silver() < 0) {
    // The disconnection brings the player to the main screen.
    engine::Log::Error("Waiting room: the silver balance is negative; leaving the room server");
    Network().Disconnect();
    return;
  }
  if (Managers* managers = Managers::Instance(); managers != nullptr && managers->Setting) {
    managers->Setting->PlayMusic(SettingManager::MusicSort::Main);
  }
  // The setup below reads the current room and the local player without null checks, so it must
  // not be reached outside a room.
  if (!Network().InRoom()) {
    engine::Log::Error("Waiting room: opened outside a room; back to the lobby");
    Managers::LoadScene(SceneNames::LOBBY);
    return;
  }
  // InitMap works out SpawnPoint, which InitNinja needs once the announcement arrives.
  InitNetworkSetting();
  InitRoomInfo();
  InitMap();
  InitMapDropdown();
  // The ninja (or free watching) follows when the server announces the "isPlayer" written here.
  UpdatePlayersList();
}

// Writes the local player's starting properties. Someone who comes from outside gets all four;
// someone back from a game keeps level, team and role, and only the ready mark is cleared.
void RoomGameManager::InitNetworkSetting() {
  mp::MultiplayerService& service = Network();
  if (service.IsMasterClient()) service.CurrentRoom()->SetIsOpen(true);
  mp::Player& self = *service.LocalPlayer();
  // A newcomer takes a seat if the count with him still fits: with 4 seats the fourth player gives
  // 4 >= 4 and plays, while the fifth gives 4 >= 5 and watches.
  if (!SessionFlags::Of(GetEngine()).isFromGame) {
    const IBackendManager* backend = Managers::CurrentBackend();
    // The local member has no "isPlayer" yet, so the count includes him.
    self.SetCustomProperties(
        {{std::string(PlayerHelper::LEVEL_KEY), protocol::Value(backend != nullptr ? backend->Level() : 1)},
         {std::string(PlayerHelper::TEAM_KEY), protocol::Value(GetNewTeam())},
         {std::string(PlayerHelper::READY_KEY), protocol::Value(false)},
         {std::string(PlayerHelper::ISPLAYER_KEY),
          protocol::Value(RoomHelper::MaxPlayers() >= RoomHelper::PlayersCount())}});
  } else {
    // The role is written again with its present value, because its announcement is what brings
    // the ninja or the free view back in this new scene.
    self.SetCustomProperties(
        {{std::string(PlayerHelper::READY_KEY), protocol::Value(false)},
         {std::string(PlayerHelper::ISPLAYER_KEY), protocol::Value(PlayerHelper::IsPlayer(self))}});
  }
}

// In a solo game the team number is derived from the nickname. In a team game the parity of the
// actor number decides: actor 3 goes to team 1, actor 4 to team 0. Sides are therefore not evened
// out when members leave.
std::int32_t RoomGameManager::GetNewTeam() {
  const mp::Player* self = mp::MultiplayerService::Current().LocalPlayer();
  if (self == nullptr) return PlayerHelper::NO_TEAM;
  if (RoomHelper::IsSoloGame()) return PlayerHelper::NicknameHash(self->NickName());
  return self->ActorNumber() % 2;
}

std::string RoomGameManager::RoomInfoText() {
  const mp::Room* room = mp::MultiplayerService::Current().CurrentRoom();
  const protocol::Value* trap = room != nullptr ? room->Property(NetworkVocabulary::IS_TRAP) : nullptr;
  // A property that is absent or not a boolean counts as a match without traps.
  const bool isTrap = trap != nullptr && trap->GetBool() != nullptr && *trap->GetBool();
  // The order of the values is fixed by the placeholders of the INFO text: mode, traps, solo or
  // team, seats.
  return Localization::Format(
      texts::INFO,
      {Localization::Get(RoomHelper::GameMode() == RoomHelper::Mode::Survival ? texts::SURVIVAL : texts::RACING),
       Localization::Get(isTrap ? texts::TRAP_MATCH : texts::NO_TRAP),
       Localization::Get(RoomHelper::IsSoloGame() ? texts::SOLO : texts::TEAM),
       std::to_string(RoomHelper::MaxPlayers())});
}

void RoomGameManager::InitRoomInfo() {
  engine::GameObject* info = RoomInfo.Get();
  const mp::Room* room = Network().CurrentRoom();
  if (info == nullptr || room == nullptr) return;
  if (auto* name = screens::PartOf<engine::Text>(*info, "NameHolder/Name")) name->SetLiteral(room->Name());
  if (auto* text = screens::PartOf<engine::Text>(*info, "Info")) text->text = RoomInfoText();
}

// Loads the practice map and chooses where this client's ninja will appear. If the map does not
// load, SpawnPoint keeps its earlier value, and the background and camera are left alone.
void RoomGameManager::InitMap() {
  engine::Engine& e = GetEngine();
  engine::GameObject* map = e.Instantiate(PRACTICE_MAP);
  if (map == nullptr) {
    engine::Log::Error("Waiting room: the practice map '" + std::string(PRACTICE_MAP) + "' did not load");
    return;
  }
  // The map's own position serves as the start when it has no "SpawnPoint" child.
  engine::Vec3 spawn = map->transform().Position();
  if (engine::GameObject* point = screens::PartOf(*map, "SpawnPoint")) spawn = point->transform().Position();
  // Shifts the start sideways by a random amount of at most SPAWN_SPREAD either way, so that
  // players arriving at the same point do not all stand on one spot. The height is unchanged.
  std::uniform_real_distribution<float> spread(-SPAWN_SPREAD, SPAWN_SPREAD);
  SpawnPoint = spawn + engine::Vec3{spread(e.Random()), 0.0f, 0.0f};
  // Set before UpdateMap broadcasts, so a listener to the map change finds the new outline in
  // place.
  if (RoomBackground* picture = background.Get()) {
    picture->mapBound = map->GetComponentInChildren<engine::PolygonCollider2D>();
  }
  UpdateMap();
  if (engine::GameObject* cam = CamGO.Get()) {
    if (auto* follow = cam->GetComponent<engine::FollowCamera>()) {
      CameraHelper::SetUpMapCamera(*follow, *map, false);
      // There is no ninja to follow yet, so the camera waits at the start; InitNinja gives it a
      // target later.
      cam->transform().SetPosition({SpawnPoint.x, SpawnPoint.y, CameraHelper::CAMERA_Z});
    }
  }
}

// Fills the list for the current game mode and can be run again at any time; a change of mode or
// of master calls it to renew both the entries and the right to use them.
void RoomGameManager::InitMapDropdown() {
  engine::Dropdown* dropdown = MapDropdown.Get();
  if (dropdown == nullptr) return;
  // The room's map number is used as the dropdown value, so it is an index into this list: number
  // 2 selects the third entry. The order of the constants must not be changed by sorting or
  // filtering here.
  std::vector<std::string> options;
  const bool survival = RoomHelper::GameMode() == RoomHelper::Mode::Survival;
  for (std::string_view key :
       survival ? std::vector<std::string_view>(Constants::SurvivalMaps.begin(), Constants::SurvivalMaps.end())
                : std::vector<std::string_view>(Constants::RacingMaps.begin(), Constants::RacingMaps.end())) {
    options.push_back(Localization::Get(key));
  }
  dropdown->options = std::move(options);
  dropdown->SetValueWithoutNotify(RoomHelper::GetMapNumber());
  dropdown->interactable = Network().IsMasterClient() && !isStarted;
}

// A missing dropdown also gives 0, the same as an empty one.
int RoomGameManager::MapOptionCount() const {
  const engine::Dropdown* dropdown = MapDropdown.Get();
  return dropdown != nullptr ? static_cast<int>(dropdown->options.size()) : 0;
}

void RoomGameManager::UpdateMap() {
  // The master's dropdown is where the choice is made, so only the other clients copy the number
  // from the room.
  if (engine::Dropdown* dropdown = MapDropdown.Get(); dropdown != nullptr && !Network().IsMasterClient()) {
    dropdown->SetValueWithoutNotify(RoomHelper::GetMapNumber());
  }
  platform::EventBus::Broadcast(GameEvent::MAP_CHANGED);
}

// Replaces the local ninja with a fresh networked one. The old one goes first, then stray copies,
// then the new one is created and tied to the controls and the camera.
void RoomGameManager::InitNinja() {
  mp::MultiplayerService& service = Network();
  DestroyLocalNinja();
  // A copy left behind under this nickname (from before a reconnection) goes too.
  for (engine::GameObject* root : GetEngine().RootObjects()) {
    for (Ninja* other : root->GetComponentsInChildren<Ninja>()) {
      if (other->PlayerName == service.NickName()) service.Destroy(&other->gameObject());
    }
  }
  if (SpectatorHelper* helper = spectatorHelper.Get()) helper->Clear();
  const Managers* managers = Managers::Instance();
  const std::string skin = managers != nullptr && managers->Setting ? managers->Setting->Skin() : std::string();
  // Nickname and skin travel with the creation as its data, in this order. Without settings the
  // skin is an empty string.
  engine::GameObject* object = service.Instantiate(NetworkVocabulary::NINJA, SpawnPoint, 0.0f, 0,
                                                   {protocol::Value(service.NickName()), protocol::Value(skin)});
  ninja = object != nullptr ? object->GetComponent<Ninja>() : nullptr;
  // Covers both a failed creation and a created object that has no Ninja component.
  if (ninja == nullptr) {
    engine::Log::Error("Waiting room: the local ninja could not be created");
    return;
  }
  if (GameController* controller = Controller.Get()) {
    controller->Reset();
    ninja->controller = controller;
  }
  if (engine::GameObject* cam = CamGO.Get()) {
    if (auto* follow = cam->GetComponent<engine::FollowCamera>()) {
      follow->target = object;
      follow->SnapToTarget();
    }
  }
}

// May be called with no ninja present; the reference is empty afterwards in either case.
void RoomGameManager::DestroyLocalNinja() {
  if (Ninja* own = ninja.Get()) Network().Destroy(&own->gameObject());
  ninja = nullptr;
}

void RoomGameManager::ChangeSkin() {
  Ninja* own = ninja.Get();
  const Managers* managers = Managers::Instance();
  // While the player is watching there is no ninja, so a new skin has nothing to change here;
  // InitNinja reads the setting afresh when one is created.
  if (own == nullptr || own->networkView() == nullptr || managers == nullptr || !managers->Setting) return;
  // The call goes to all clients including this one, so the local ninja changes its look by the
  // same route as the remote copies.
  own->networkView()->RPC(NetworkVocabulary::CHANGE_SKIN, mp::RpcTarget::All, managers->Setting->Skin());
}

// One update can carry several keys, so the checks are independent of each other and not
// alternatives.
void RoomGameManager::OnRoomPropertiesUpdate(const mp::Properties& changed) {
  if (changed.contains(std::string(RoomHelper::MODE_KEY))) {
    InitMapDropdown();
    InitRoomInfo();
  }
  if (changed.contains(std::string(RoomHelper::MAP_KEY)) && !isStarted) UpdateMap();
  if (changed.contains(std::string(RoomHelper::ISTEAM_KEY))) {
    InitRoomInfo();
    // Team numbers mean something else after the switch between solo and team play, so each client
    // works out its own again and has to declare itself ready anew.
    Network().LocalPlayer()->SetCustomProperties({{std::string(PlayerHelper::TEAM_KEY), protocol::Value(GetNewTeam())},
                                                  {std::string(PlayerHelper::READY_KEY), protocol::Value(false)}});
  }
}

void RoomGameManager::OnPlayerPropertiesUpdate(mp::Player& player, const mp::Properties& changed) {
  // A change of role is handled first and alone: OnIsPlayerChanged refreshes the list itself, so
  // team and ready values that arrive in the same update, as on entering, need no second pass.
  if (changed.contains(std::string(PlayerHelper::ISPLAYER_KEY))) {
    OnIsPlayerChanged(player);
    return;
  }
  if ((changed.contains(std::string(PlayerHelper::TEAM_KEY)) ||
       changed.contains(std::string(PlayerHelper::READY_KEY))) &&
      !isStarted) {
    UpdatePlayersList();
  }
}

// Carries out a change of role once it has been announced. For the local player it creates or
// removes the ninja; for another player it matters to the view only if that player is being
// watched.
void RoomGameManager::OnIsPlayerChanged(mp::Player& player) {
  mp::MultiplayerService& service = Network();
  SpectatorHelper* helper = spectatorHelper.Get();
  if (player.IsLocal()) {
    if (PlayerHelper::IsPlayer(player)) {
      // The count already includes this player. With 4 seats a count of 4 is fine, while 5 means
      // one too many; the value written here is announced in turn and leads into the watching
      // branch.
      if (RoomHelper::PlayersCount() >= RoomHelper::MaxPlayers() + 1) {
        // The seats are over-full: step back to watching.
        player.SetCustomProperties({{std::string(PlayerHelper::ISPLAYER_KEY), protocol::Value(false)}});
        return;
      }
      InitNinja();
      UIHelper::Localize(*SpectatorsButtonText, std::string(texts::SPECTATE_BUTTON));
    } else {
      // This watcher is already counted, so exactly SPECTATOR_SEATS watchers may stay and the next
      // one leaves the room.
      if (RoomHelper::SpectatorsCount() > SPECTATOR_SEATS) {
        LeaveRoom();
        return;
      }
      DestroyLocalNinja();
      UIHelper::Localize(*SpectatorsButtonText, std::string(texts::RELEASE_BUTTON));
      if (helper != nullptr) helper->SetFreeMode();
    }
  } else if (helper != nullptr && !PlayerHelper::IsPlayer(*service.LocalPlayer()) &&
             helper->WatchActorNumber() == player.ActorNumber()) {
    // The watched player has changed role, so the view lets go of him.
    helper->SetFreeMode();
  }
  UpdatePlayersList();
  // Only the master writes the count, so the room property has a single writer.
  if (service.IsMasterClient()) {
    service.CurrentRoom()->SetCustomProperties(
        {{std::string(RoomHelper::PLAYERS_KEY), protocol::Value(RoomHelper::PlayersCount())}});
  }
}

void RoomGameManager::OnPlayerLeftRoom(mp::Player& player) {
  mp::MultiplayerService& service = Network();
  if (service.IsMasterClient()) {
    // The sweep after this goes by nickname, not by owner: a ninja whose name matches no present
    // player is destroyed. That also reaches one whose ownership was given up in
    // OnApplicationPause.
    service.DestroyPlayerObjects(player);
    std::vector<std::string> names;
    for (const mp::Player* p : RoomHelper::Players()) names.push_back(p->NickName());
    for (engine::GameObject* root : GetEngine().RootObjects()) {
      for (Ninja* other : root->GetComponentsInChildren<Ninja>()) {
        if (std::find(names.begin(), names.end(), other->PlayerName) == names.end())
          service.Destroy(&other->gameObject());
      }
    }
    // The departure of any member ends a started game, a watcher's included.
    if (isStarted) StopGame();
  }
  // From here on every client acts, not just the master: the view may have been on the player who
  // left.
  if (SpectatorHelper* helper = spectatorHelper.Get()) helper->ChangeTargetIfNeeded(player.NickName());
  UpdatePlayersList();
  platform::Toast::Show(Localization::Format(texts::LEFT, {player.NickName()}));
}

void RoomGameManager::OnMasterClientSwitched(mp::Player& /*player*/) {
  platform::Toast::Show(Localization::Get(texts::MASTER_CHANGED));
  UpdatePlayersList();
  // Rebuilt so that the dropdown becomes usable for the new master, as that right is worked out
  // there.
  InitMapDropdown();
}

void RoomGameManager::OnEvent(const mp::EventData& event) {
  if (event.Code != NetEvent::WATCHER_SOUND) return;
  const mp::Player* self = Network().LocalPlayer();
  // Players are left out; these sounds are meant for those who are watching.
  if (self == nullptr || PlayerHelper::IsPlayer(*self)) return;
  const mp::ValueArray* payload = event.CustomData.GetArray();
  // The payload is read in a chain: if it is not an array, is too short or has a wrong type at
  // either place, sound ends up empty. A filled sound therefore implies a filled position, which
  // the later dereference relies on.
  const auto position = payload != nullptr && payload->size() >= 2 ? mp::AsVec3((*payload)[0]) : std::nullopt;
  const auto sound = position ? mp::AsString((*payload)[1]) : std::nullopt;
  if (!sound) {
    engine::Log::Error("Waiting room: a watcher sound from actor " + std::to_string(event.Sender) +
                       " carries no [position, sound] payload; dropped");
    return;
  }
  // A sound from outside the camera's view is dropped without a log entry, as it is an ordinary
  // case.
  if (!CameraHelper::IsInCameraViewPort(*position)) return;
  if (Managers* managers = Managers::Instance(); managers != nullptr && managers->Setting) {
    managers->Setting->PlaySound(*sound);
  }
}

void RoomGameManager::Update() {
  // The last step may take the timer a little below zero, for example from 0.01 to -0.006 in a
  // frame of 0.016 seconds, so zero or less means it has run out.
  if (timer > 0.0f) timer -= engine::Time::DeltaTime();
  // Repeated each frame, so the inventory cannot stay open once the game has started.
  if (isStarted) HideInventoryWindow();
  if (engine::Input::GetKeyDown(engine::Key::Escape)) {
    // The back key closes the first open window; it never opens the exit window.
    engine::GameObject* user = UserWindow.Get();
    RoomWindow* settings = roomWindow.Get();
    InventoryWindow* inventory = inventoryWindow.Get();
    if (user != nullptr && user->ActiveSelf()) {
      HideUserWindow();
    } else if (settings != nullptr && settings->IsShown()) {
      settings->Hide();
    } else if (inventory != nullptr && inventory->gameObject().ActiveSelf()) {
      HideInventoryWindow();
    } else if (engine::GameObject* exit = ExitWindow.Get(); exit != nullptr && exit->ActiveSelf()) {
      HideExitWindow();
    }
  }
}

void RoomGameManager::LateUpdate() { SpectatorControls(); }

void RoomGameManager::SpectatorControls() {
  const mp::Player* self = Network().LocalPlayer();
  SpectatorHelper* helper = spectatorHelper.Get();
  GameController* controller = Controller.Get();
  if (self == nullptr || helper == nullptr || controller == nullptr || PlayerHelper::IsPlayer(*self)) return;
  // The helper receives the press filter as a function, so its presses share LastPressedTime with
  // this component.
  helper->RunControls(*controller, CamGO.Get(), [this] { return AcceptPress(); });
}

// Lets a press through only if DELAY has passed since the last accepted one. A refused press does
// not restart the wait: if DELAY were 0.5, after a press at 10.0 the one at 10.3 is refused and
// the one at 10.6 is accepted. Unscaled time keeps this independent of the time scale.
bool RoomGameManager::AcceptPress() {
  const double now = engine::Time::UnscaledTime();
  if (now - LastPressedTime < DELAY) return false;
  LastPressedTime = now;
  return true;
}

void RoomGameManager::OnApplicationPause(bool paused) {
  mp::MultiplayerService& service = Network();
  if (paused) {
    // The master ends a started game before going to the background.
    if (service.IsMasterClient() && isStarted) StopGame();
    if (Ninja* own = ninja.Get(); own != nullptr && own->networkView() != nullptr) {
      // The ninja is left without an owner, while the player himself remains in the room.
      own->networkView()->TransferOwnership(nullptr);
    }
    // Sent at once, because the app may get no further frame to empty the queue after it is
    // paused.
    service.SendAllOutgoingCommands();
    return;
  }
  // Back in the foreground: the room may have been lost in the meantime, and then only the lobby
  // is left.
  if (!service.InRoom()) {
    Managers::LoadScene(SceneNames::LOBBY);
    return;
  }
  // A control released while the app was away would otherwise still count as pressed.
  if (GameController* controller = Controller.Get()) controller->ClearPressed();
}

void RoomGameManager::OnLeftRoom() {
  // The room was lost without this client asking (kicked, or dropped by the server).
  if (!leaving_) {
    leaving_ = true;
    Managers::LoadScene(SceneNames::LOBBY);
  }
}

// A lost connection leads to the main screen, whereas a lost room leads to the lobby.
void RoomGameManager::OnDisconnected(mp::DisconnectCause /*cause*/) { Managers::LoadScene(SceneNames::MAIN); }

void RoomGameManager::OnDestroy() {
  characterChanged_.Reset();
  mp::MultiplayerService& service = Network();
  // Covers a change of scene with the player still in the room; after LeaveRoom has finished, the
  // room check skips it.
  if (service.InRoom() && service.LocalPlayer() != nullptr) service.DestroyPlayerObjects(*service.LocalPlayer());
  // Cleared so that the next visit counts as a new entry and InitNetworkSetting writes the full
  // set of properties.
  SessionFlags::Of(GetEngine()).isFromGame = false;
}

void RoomGameManager::LeaveRoom() {
  mp::MultiplayerService& service = Network();
  // Set before anything else, as OnLeftRoom reads it to tell a chosen departure from a lost room.
  leaving_ = true;
  // The player's networked objects are removed while he is still a member, before the room is
  // left.
  if (service.InRoom() && service.LocalPlayer() != nullptr) service.DestroyPlayerObjects(*service.LocalPlayer());
  ninja = nullptr;
  service.LeaveRoom();
  Managers::LoadScene(SceneNames::LOBBY);
}

void RoomGameManager::Register(engine::ComponentRegistry& registry) {
  // The string is the name under which the component is known to the registry, so it has to stay
  // the same as long as anything refers to it.
  registry.Register<RoomGameManager>("RoomGameManager");
}

}  // namespace game
