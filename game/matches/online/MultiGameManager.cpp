/*
 * Runs the shared part of an online match on every client. Awake binds the canvas, the remote
 * calls and the observers; Start reads the room and builds the map, after which the master
 * client's countdown announcements drive gameState and the creation of each player's ninja. A
 * finish goes from OnSuccess through the server to OnPlayerEnd, which fills endPlayers, while
 * leavers fill dodgePlayers; after either, CheckGameEnd decides whether EndGame follows. Names
 * identify players throughout, so the logic relies on nicknames being unique within a room.
 */
#include "game/matches/online/MultiGameManager.h"

#include <algorithm>
#include <set>

#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/FollowCamera.h"
#include "engine/ui/Text.h"
#include "game/character/GameController.h"
#include "game/character/Ninja.h"
#include "game/core/CameraHelper.h"
#include "game/core/GameEvent.h"
#include "game/core/Managers.h"
#include "game/core/Map.h"
#include "game/core/SceneNames.h"
#include "game/core/UIHelper.h"
#include "game/level_objects/FailedObserver.h"
#include "game/level_objects/OutcomeObservers.h"
#include "game/level_objects/SuccessContact.h"
#include "game/level_objects/SuccessObserver.h"
#include "game/matches/online/MatchTexts.h"
#include "game/matches/online/TrapManager.h"
#include "game/rooms/NetEvent.h"
#include "game/rooms/NetworkVocabulary.h"
#include "game/rooms/PlayerHelper.h"
#include "game/rooms/RoomHelper.h"
#include "game/rooms/SessionFlags.h"
#include "game/screens/common/WindowTemplate.h"
#include "game/single_player/StorySettings.h"
#include "game/waiting_room/WatchModes.h"
#include "platform/localization/Localization.h"
#include "platform/multiplayer/MultiplayerService.h"
#include "platform/multiplayer/NetworkView.h"
#include "platform/toast/Toast.h"

namespace game {

namespace mp = platform::multiplayer;
namespace texts = match_texts;
using platform::Localization;

namespace {

bool Contains(const std::vector<std::string>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

// ---- Derived values ----

bool MultiGameManager::IsPlayerEnd() const { return Contains(endPlayers, Network().NickName()); }
// Either sign is enough: the state may already say End before the window is shown, or the window
// may be up first. IsTimeOut works the same way.
bool MultiGameManager::IsGameEnd() const { return gameState == GameState::End || Shown(EndWindow); }
bool MultiGameManager::IsTimeOut() const { return gameState == GameState::TimeOut || Shown(TimeOutWindow); }

// Reads the setting from the room's properties. No room, no such property or a value that is not a
// boolean all count as trap mode off.
bool MultiGameManager::IsTrapMode() {
  const mp::Room* room = mp::MultiplayerService::Current().CurrentRoom();
  const protocol::Value* trap = room != nullptr ? room->Property(NetworkVocabulary::IS_TRAP) : nullptr;
  return trap != nullptr && trap->GetBool() != nullptr && *trap->GetBool();
}

// Only an explicit true counts; a member who has never set the property is still in.
bool MultiGameManager::IsOut(const mp::Player& player) {
  const protocol::Value* out = player.Property(PlayerHelper::OUT_KEY);
  return out != nullptr && out->GetBool() != nullptr && *out->GetBool();
}

// Counts over all members of the room, spectators included, so the result can be compared with the
// room's PlayerCount.
int MultiGameManager::OutPlayersCount() {
  const mp::Room* room = mp::MultiplayerService::Current().CurrentRoom();
  if (room == nullptr) return 0;
  const std::vector<mp::Player*> members = room->Players();
  return static_cast<int>(std::count_if(members.begin(), members.end(), [](const mp::Player* p) { return IsOut(*p); }));
}

int MultiGameManager::EndOrDodgePlayersCount() const { return common::matches::EndOrDodgePlayersCount(Race()); }

bool MultiGameManager::IsSpectator() const { return isSpectator_; }

// Passes the match's facts to the shared rule. A time-out counts as an ended game here, just like
// a regular end.
bool MultiGameManager::IsDodge() const {
  return common::matches::IsDodge(isSpectator_, initialPlayersCount, IsGameEnd() || IsTimeOut(), solo_, IsPlayerEnd());
}

// Builds a fresh picture of the race at each call: the recorded finishers and leavers, plus the
// players now in the room with their teams.
common::matches::RaceView MultiGameManager::Race() const {
  common::matches::RaceView race{.solo = solo_,
                                 .initialPlayersCount = initialPlayersCount,
                                 .endPlayers = endPlayers,
                                 .dodgePlayers = dodgePlayers,
                                 .players = {}};
  for (const mp::Player* player : RoomHelper::Players()) {
    // A leaver is skipped even if the member list still holds the name, so nobody is counted both
    // as present and as dodged.
    if (Contains(dodgePlayers, player->NickName())) continue;
    race.players.push_back({player->NickName(), PlayerHelper::GetTeamNumber(solo_, player)});
  }
  return race;
}

// ---- Creation and first frame ----

void MultiGameManager::Awake() {
  // The names must be the ones the countdown routines and OnSuccess send, and the parameter types
  // must fit the arguments sent with them.
  RegisterRpc(std::string(NetworkVocabulary::ON_TRAP_TIMER), &MultiGameManager::OnTrapTimer);
  RegisterRpc(std::string(NetworkVocabulary::INIT_GAME), &MultiGameManager::InitGame);
  RegisterRpc(std::string(NetworkVocabulary::ON_INIT_TIMER), &MultiGameManager::OnInitTimer);
  RegisterRpc(std::string(NetworkVocabulary::ON_GAME_TIMER), &MultiGameManager::OnGameTimer);
  RegisterRpc(std::string(NetworkVocabulary::TIME_OUT), &MultiGameManager::TimeOut);
  RegisterRpc(std::string(NetworkVocabulary::ON_PLAYER_END), &MultiGameManager::OnPlayerEnd);

  engine::GameObject& screen = gameObject();
  Message = screens::PartOf<engine::Text>(screen, "Message");
  SpectateMessage = screens::PartOf<engine::Text>(screen, "Panel/SpectateMessage");
  Timer = screens::PartOf<engine::Text>(screen, "Panel/Timer");
  EndPlayersText = screens::PartOf<engine::Text>(screen, "Panel/EndPlayersText");
  blindPanel = screens::PartOf<engine::Animator>(screen, "Panel/Blind");
  EndWindow = screens::PartOf(screen, "EndWindow");
  // A match that cannot time out (survival) has no time-out window.
  if (engine::Transform* window = screen.transform().Find("TimeOutWindow")) TimeOutWindow = &window->gameObject();
  ExitWindow = screens::PartOf(screen, "ExitWindow");
  screens::OnClick(screen, "Panel/ExitButton", [this] { ShowExitWindow(); });
  // Both closing windows carry the same two buttons. The time-out window may be missing, hence the
  // null check.
  for (engine::GameObject* window : {EndWindow.Get(), TimeOutWindow.Get()}) {
    if (window == nullptr) continue;
    screens::OnClick(*window, "Background/RoomButton", [this] { WaitingForOutRoom(); });
    screens::OnClick(*window, "Background/Leave", [this] { LeaveRoom(); });
  }
  if (engine::GameObject* window = ExitWindow.Get()) {
    screens::OnClick(*window, "Background/Cancel", [this] { HideExitWindow(); });
    screens::OnClick(*window, "Background/Leave", [this] { LeaveRoom(); });
  }
  spectatorHelper = GetComponent<SpectatorHelper>();
  if (SpectatorHelper* helper = spectatorHelper.Get()) helper->SpectatorMessage = SpectateMessage;

  solo_ = RoomHelper::IsSoloGame();  // fixed while the match runs; the subclasses' set-up reads it
  // A1: the connection survives a short stay in the background; no banner in a match.
  Network().SetKeepAliveInBackground(NetworkVocabulary::KEEP_ALIVE_MATCH);
  if (IAdManager* ad = Managers::CurrentAd()) ad->HideBanner();
  trapManager = gameObject().AddComponent<TrapManager>();
  // Controls and camera may still be empty at this point; Start repeats the call once the scene
  // has set them.
  trapManager->Init(Controller.Get(), CamGO.Get());
  if (engine::Text* timer = Timer.Get()) timer->text = std::to_string(PLAY_TIME);
  // Clearing comes before the two Add calls below, so it cannot undo what they register. Both
  // listeners use `this` as their key, and OnDestroy removes them by it.
  SuccessObserver::Clear();
  FailedObserver::Clear();
  SuccessObserver::OnSuccess().Add(this, [this](const Achiever& data) { OnSuccess(data.value_or(std::string())); });
  FailedObserver::OnFailed().Add(this, [this](Ninja* failed) { OnFailed(failed); });
  blindListener_ = platform::EventSubscription(GameEvent::MULTI_BLIND, [this] { OnBlind(); });
}

void MultiGameManager::Start() {
  mp::MultiplayerService& service = Network();
  // Returning here leaves begun_ false and builds no map, since everything below needs a current
  // room and a local player.
  if (!service.InRoom()) {
    engine::Log::Error("Match: opened outside a room; back to the main screen");
    LoadSceneOnce(SceneNames::MAIN);
    return;
  }
  // The scene set the controls and the camera rig after the component woke.
  if (TrapManager* traps = trapManager.Get()) traps->Init(Controller.Get(), CamGO.Get());
  // Decided once for the whole match; later checks read isSpectator_ and not the player's
  // properties.
  isSpectator_ = !PlayerHelper::IsPlayer(*service.LocalPlayer());
  match_ = RoomHelper::MatchId();
  // Taken before anyone can be recorded as a leaver, so the dodge and end rules can compare
  // against the starting number.
  initialPlayersCount = RoomHelper::PlayersCount();
  begun_ = true;
  // The map comes before StartGame because the announcements use what it sets: InitGame spawns at
  // mySpawnPoint and OnInitTimer removes startLine.
  InitMap();
  StartGame();
  // Comes after InitMap, which reads the map number that this call overwrites with 0.
  if (service.IsMasterClient()) ResetRandomMap();
}

void MultiGameManager::OnRoomPropertiesUpdate(const mp::Properties& changed) {
  // The server names the match when it sees the scene load: the master, which loads its own
  // scene at once, may have read no name or the last match's; it hears this match's here.
  if (changed.contains(std::string(RoomHelper::MATCH_ID_KEY))) match_ = RoomHelper::MatchId();
}

void MultiGameManager::StartGame() {
  // The other clients start nothing themselves; their state and times follow from the master's
  // announcements.
  if (!Network().IsMasterClient()) return;
  if (IsTrapMode()) {
    trapTime = TRAP_INTERVAL;
    StartTrapTimer();
  } else {
    initTime = INIT_INTERVAL;
    StartInitTimer();
  }
}

void MultiGameManager::ResetRandomMap() {
  SessionFlags& flags = SessionFlags::Of(GetEngine());
  if (!flags.isRandom) return;
  // Cleared together with the room's map value, so a later call changes nothing until the flag is
  // set again.
  flags.isRandom = false;
  Network().CurrentRoom()->SetCustomProperties({{std::string(RoomHelper::MAP_KEY), protocol::Value(0)}});
}

// ---- Map, spawn point, ninja, camera ----

engine::GameObject* MultiGameManager::InitMap() {
  const std::string mode(RoomHelper::GameModeToString());
  // The mode appears twice in the path: a mode string of Racing with map number 2 gives
  // Multi/Racing/RacingMap2.
  const std::string path = "Multi/" + mode + "/" + mode + "Map" + std::to_string(RoomHelper::GetMapNumber());
  engine::GameObject* map = GetEngine().Instantiate(path);
  if (map == nullptr) {
    engine::Log::Error("Match: the map '" + path + "' did not load");
    return nullptr;
  }
  if (const Map* info = map->GetComponent<Map>()) {
    if (SettingManager* setting = Managers::CurrentSetting()) setting->PlayMusic(info->Music);
  }
  startLine = screens::PartOf(*map, "StartLine");
  if (!startLine) engine::Log::Error("Match: the map '" + path + "' has no StartLine; the race is open at once");
  if (TrapManager* traps = trapManager.Get()) {
    traps->TrapInstallable = screens::PartOf(*map, "TrapInstallable");
    traps->Clear();
  }
  // The spawn point is found first because InitCamera places the camera on it.
  InitSpawnPoint(*map);
  InitCamera(*map);
  return map;
}

void MultiGameManager::InitSpawnPoint(engine::GameObject& map) {
  engine::GameObject* points = screens::PartOf(map, "SpawnPoints");
  if (points == nullptr) {
    engine::Log::Error("Match: the map has no SpawnPoints; spawning at its origin");
    mySpawnPoint = map.transform().Position();
    return;
  }
  // The transforms below "SpawnPoints", parent first; entry 0 is "SpawnPoints" itself.
  std::vector<engine::Transform*> entries;
  // Walks the tree with a stack. Children are pushed last to first so that the first is popped
  // next; a child A with its own child B, followed by C, is listed as A, B, C. Nested transforms
  // therefore count as spawn points too.
  std::vector<engine::Transform*> pending{&points->transform()};
  while (!pending.empty()) {
    engine::Transform* next = pending.back();
    pending.pop_back();
    entries.push_back(next);
    const auto& children = next->Children();
    for (auto child = children.rbegin(); child != children.rend(); ++child) pending.push_back(*child);
  }
  const std::vector<mp::Player*> players = RoomHelper::Players();
  // The place in the player list picks the spawn point, so clients get different points only if
  // they all see the list in the same order.
  int index = -1;
  for (std::size_t i = 0; i < players.size(); ++i) {
    if (players[i]->NickName() == Network().NickName()) index = static_cast<int>(i);
  }
  // Adding 1 skips "SpawnPoints" itself: the third player has index 2 and gets entry 3. A nickname
  // that is not in the list keeps index -1 and gets entry 0, the position of "SpawnPoints".
  const std::size_t entry = static_cast<std::size_t>(index + 1);
  if (entry >= entries.size()) {
    engine::Log::Error("Match: the map has " + std::to_string(entries.size() - 1) +
                       " spawn points, not one for player " + std::to_string(index + 1));
    mySpawnPoint = points->transform().Position();
    return;
  }
  mySpawnPoint = entries[entry]->Position();
}

void MultiGameManager::InitCamera(engine::GameObject& map) {
  engine::GameObject* cam = CamGO.Get();
  auto* follow = cam != nullptr ? cam->GetComponent<engine::FollowCamera>() : nullptr;
  // Without a follow camera the map set-up and the placement below are both skipped.
  if (follow == nullptr) return;
  const Map* info = map.GetComponent<Map>();
  CameraHelper::SetUpMapCamera(*follow, map, info != nullptr && info->IsBig);
  cam->transform().SetPosition({mySpawnPoint.x, mySpawnPoint.y, CameraHelper::CAMERA_Z});
}

void MultiGameManager::InitNinja() {
  mp::MultiplayerService& service = Network();
  SettingManager* setting = Managers::CurrentSetting();
  const std::string skin = setting != nullptr ? setting->Skin() : std::string();
  // Created through the multiplayer service, so the other clients get it too; nickname and skin
  // travel as instantiation data.
  engine::GameObject* object = service.Instantiate(NetworkVocabulary::NINJA, mySpawnPoint, 0.0f, 0,
                                                   {protocol::Value(service.NickName()), protocol::Value(skin)});
  ninja = object != nullptr ? object->GetComponent<Ninja>() : nullptr;
  if (!ninja) {
    engine::Log::Error("Match: the local ninja could not be created");
    return;
  }
  // Added here on the creating client's object only; the service call above does not pass it on.
  object->AddComponent<SuccessContactSubject>();
  if (GameController* controller = Controller.Get()) {
    // Clears earlier input state before the new ninja starts reading this controller.
    controller->Reset();
    ninja->controller = controller;
  }
  CameraFollowNinja();
}

void MultiGameManager::CameraFollowNinja() {
  engine::GameObject* cam = CamGO.Get();
  auto* follow = cam != nullptr ? cam->GetComponent<engine::FollowCamera>() : nullptr;
  if (follow == nullptr || !ninja) return;
  follow->target = &ninja->gameObject();
}

// ---- Finishing, failure, blindness, sounds ----

void MultiGameManager::OnSuccess(const std::string& playerName) {
  // A finish before the game has started is ignored, as is one without a network view to send it.
  if (!IsGameStarted() || networkView() == nullptr) return;
  // Even the sender's own call goes by way of the server, so two close finishes enter endPlayers
  // in the same order on every client.
  networkView()->RPC(NetworkVocabulary::ON_PLAYER_END, mp::RpcTarget::AllViaServer, playerName);
}

void MultiGameManager::OnPlayerEnd(std::string endPlayerName) {
  // A repeated report of the same finisher changes nothing: no second entry, toast or end check.
  if (Contains(endPlayers, endPlayerName)) return;
  endPlayers.push_back(endPlayerName);
  platform::Toast::Show(Localization::Format(texts::PLAYER_END, {endPlayerName}));
  UpdateEndPlayersText();
  // When this finish ends the game, EndGame takes over and the steps for continuing as a watcher
  // are skipped.
  if (CheckGameEnd()) {
    EndGame();
    return;
  }
  if (endPlayerName == Network().NickName()) {
    // The local finisher's ninja is removed through the service, so it disappears for everyone,
    // and this client goes on as a watcher.
    if (Ninja* own = ninja.Get()) Network().Destroy(&own->gameObject());
    ninja = nullptr;
    if (SpectatorHelper* helper = spectatorHelper.Get()) helper->SetTracingMode(1.0f);
  }
  // Runs on every client, because anyone may be watching the player who has just finished.
  if (SpectatorHelper* helper = spectatorHelper.Get()) helper->ChangeTargetIfNeeded(endPlayerName);
}

void MultiGameManager::OnFailed(Ninja* failed) {
  // Only the owner respawns a ninja; failures of other players' ninjas seen on this client are
  // left to their owners.
  if (failed == nullptr || failed->networkView() == nullptr || !failed->networkView()->IsMine()) return;
  failed->Respawn(mySpawnPoint);
  if (failed == ninja.Get()) CameraFollowNinja();
  // Puts the blind panel back in its default state, so a blindness in progress does not outlast
  // the respawn.
  if (engine::Animator* blind = blindPanel.Get()) blind->Play(BLIND_DEFAULT_STATE);
}

void MultiGameManager::OnBlind() {
  if (engine::Animator* blind = blindPanel.Get()) blind->SetTrigger(BLIND_TRIGGER);
}

void MultiGameManager::OnEvent(const mp::EventData& event) {
  // Only watchers, meaning spectators and players who have finished, take these sounds from
  // events.
  if (event.Code != NetEvent::WATCHER_SOUND || !(isSpectator_ || IsPlayerEnd())) return;
  const mp::ValueArray* payload = event.CustomData.GetArray();
  // The size is checked before indexing. A bad position also leaves `sound` empty, so the single
  // check below covers each kind of malformed payload; elements after the second are ignored.
  const auto position = payload != nullptr && payload->size() >= 2 ? mp::AsVec3((*payload)[0]) : std::nullopt;
  const auto sound = position ? mp::AsString((*payload)[1]) : std::nullopt;
  if (!sound) {
    engine::Log::Error("Match: a watcher sound from actor " + std::to_string(event.Sender) +
                       " carries no [position, sound] payload; dropped");
    return;
  }
  // A watcher hears only what happens inside the camera's current view.
  if (!CameraHelper::IsInCameraViewPort(*position)) return;
  if (SettingManager* setting = Managers::CurrentSetting()) setting->PlaySound(*sound);
}

// ---- Leavers, the master, the connection ----

void MultiGameManager::OnPlayerLeftRoom(mp::Player& player) {
  mp::MultiplayerService& service = Network();
  const std::string name = player.NickName();
  // Recorded before the end check below, so a Race() built from here on no longer lists this
  // player.
  dodgePlayers.push_back(name);
  // Only the master removes the leaver's ninjas, so the network destroy is not repeated by each
  // client. They are found by name among all root objects.
  if (service.IsMasterClient()) {
    for (engine::GameObject* root : GetEngine().RootObjects()) {
      for (Ninja* other : root->GetComponentsInChildren<Ninja>()) {
        if (other->PlayerName == name) service.Destroy(&other->gameObject());
      }
    }
  }
  // A spectator's leaving cannot end the match, so it gets only its own toast.
  if (!PlayerHelper::IsPlayer(player)) {
    platform::Toast::Show(Localization::Format(texts::SPECTATOR_LEFT, {name}));
    return;
  }
  if (SpectatorHelper* helper = spectatorHelper.Get()) helper->ChangeTargetIfNeeded(name);
  platform::Toast::Show(Localization::Format(texts::PLAYER_LEFT, {name}));
  if (!IsGameEnd() && !IsTimeOut()) {
    if (CheckGameEnd()) EndGame();
    return;
  }
  UpdateEndOrTimeOutWindows();
  const mp::Room* room = service.CurrentRoom();
  // The leaver may have been the last member not yet out: with three of four out, the fourth
  // leaving makes it 3 of 3, and the master calls BackToRoom.
  if (service.IsMasterClient() && room != nullptr && OutPlayersCount() == room->PlayerCount()) BackToRoom();
}

void MultiGameManager::OnLeftRoom() { LoadSceneOnce(SceneNames::MAIN); }

void MultiGameManager::OnDisconnected(mp::DisconnectCause /*cause*/) { LoadSceneOnce(SceneNames::MAIN); }

// Leaving the room and losing the connection can both be reported for one exit; only the first
// request loads a scene and later ones are dropped.
void MultiGameManager::LoadSceneOnce(std::string_view scene) {
  if (sceneRequested_) return;
  sceneRequested_ = true;
  Managers::LoadScene(scene);
}

void MultiGameManager::OnApplicationPause(bool paused) {
  mp::MultiplayerService& service = Network();
  if (paused) {
    const std::vector<mp::Player*> others = RoomHelper::OtherPlayers();
    // With nobody to hand over to, this client keeps the master role, its routines and its ninja.
    if (others.empty()) return;
    if (service.IsMasterClient()) {
      // The role passes to the first other player, whose OnMasterClientSwitched resumes the
      // countdown. The routines here stop so that two clients do not announce the time.
      service.SetMasterClient(*others.front());
      StopAllRoutines();
    }
    if (Ninja* own = ninja.Get(); own != nullptr && own->networkView() != nullptr) {
      own->networkView()->TransferOwnership(nullptr);
    }
    // Sends the handover now, because a suspended app may not get another frame in which to do it.
    service.SendAllOutgoingCommands();
    return;
  }
  // The room may have been lost while the app was in the background; then the match cannot be
  // resumed.
  if (!service.InRoom()) {
    LeaveRoom();
    return;
  }
  // A button held when the app was paused may never report its release, so it would otherwise stay
  // pressed.
  if (GameController* controller = Controller.Get()) controller->ClearPressed();
  if (!isSpectator_ && !ninja) LeaveRoom();
}

// ---- Frames ----

void MultiGameManager::FixedUpdate() {
  // Trap placement runs at the fixed step and only during the trap phase.
  if (gameState != GameState::Trap) return;
  if (TrapManager* traps = trapManager.Get()) traps->HandleTrap();
}

void MultiGameManager::Update() {
  if (engine::Input::GetKeyDown(engine::Key::Escape)) {
    if (Shown(ExitWindow)) {
      HideExitWindow();
    } else {
      ShowExitWindow();
    }
  }
  TryTeleport();
}

void MultiGameManager::TryTeleport() {
  // Needs exactly one finger, away from the interface, and a living local ninja; a two-finger
  // touch does nothing.
  if (engine::Input::TouchCount() != 1 || UIHelper::IsPointerOverUIObject() || !ninja) return;
  const IBackendManager* backend = Backend();
  // Teleporting is limited to the user names that the story settings allow; without a backend
  // there is no name to check, so it is off.
  if (backend == nullptr || !StorySettings::Values().MayTeleport(backend->UserName())) return;
  ninja->Teleport(engine::Input::GetTouch(0).position);
}

void MultiGameManager::LateUpdate() { WatcherControls(); }

void MultiGameManager::WatcherControls() {
  SpectatorHelper* helper = spectatorHelper.Get();
  GameController* controller = Controller.Get();
  if (helper == nullptr || controller == nullptr || !(isSpectator_ || IsPlayerEnd())) return;
  // Watching stops reacting once the match has ended or timed out, when a result window takes
  // over.
  if (IsGameEnd() || IsTimeOut()) return;
  // The callback lets the helper ask whether a press may count, while the timing stays in this
  // class.
  helper->RunControls(*controller, CamGO.Get(), [this] { return AcceptWatcherPress(); });
}

// Accepts a press only if DELAY has passed since the last accepted one. A refused press does not
// move LastPressedTime, so rapid tapping cannot postpone the next accepted press. Unscaled time
// keeps the limit independent of the game's time scale.
bool MultiGameManager::AcceptWatcherPress() {
  const double now = engine::Time::UnscaledTime();
  if (now - LastPressedTime < DELAY) return false;
  LastPressedTime = now;
  return true;
}

// ---- Scene end ----

void MultiGameManager::OnDestroy() {
  // The flags live with the engine and not with this scene, so the next scene can see that it
  // follows a match.
  SessionFlags::Of(GetEngine()).isFromGame = true;
  // The listeners capture `this`; left registered, they would call into a destroyed manager.
  if (OutcomeObservers* observers = OutcomeObservers::Current()) {
    observers->success.Remove(this);
    observers->failed.Remove(this);
  }
  blindListener_.Reset();
  if (IAdManager* ad = Managers::CurrentAd()) ad->ShowInterstitial();
}

IBackendManager* MultiGameManager::Backend() const { return Managers::CurrentBackend(); }

// Pays at most once per manager. The mark is set before the backend is looked up, so a claim made
// without a backend also uses up the one chance.
void MultiGameManager::ClaimSilver(std::int32_t amount) {
  if (paid_) return;
  paid_ = true;
  IBackendManager* backend = Backend();
  if (backend == nullptr) return;
  // The claim carries the match name held at this moment. The callback copies only the amount and
  // not `this`, so it can still run after the scene is gone.
  backend->UpdateSilver(
      Match(), amount,
      [amount] { platform::Toast::Show(Localization::Format(texts::SILVER_PAID, {std::to_string(amount)})); }, {});
}

}  // namespace game
