/*
 * Runs the lobby screen: it keeps the player connected to the room server, lists the open rooms
 * through three filters, and leads on to a room or back to the main scene. Awake wires the canvas,
 * OnEnable subscribes to the multiplayer callbacks, and Start connects or joins the lobby. From
 * then on the callbacks drive the flow: a room list update refreshes the cache and the entries,
 * and a successful join loads the room scene. Losing the connection starts a new one unless
 * leaving_ is set.
 */
#include "game/lobby/LobbyScene.h"

#include <array>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/IAdManager.h"
#include "game/core/IBackendManager.h"
#include "game/core/Managers.h"
#include "game/core/SceneNames.h"
#include "game/core/UIHelper.h"
#include "game/lobby/LobbyMessages.h"
#include "game/lobby/RoomListItem.h"
#include "game/lobby/RoomWindow.h"
#include "game/rooms/NetworkVocabulary.h"
#include "game/rooms/SessionFlags.h"
#include "game/screens/common/WindowTemplate.h"
#include "platform/localization/Localization.h"
#include "platform/multiplayer/MultiplayerService.h"
#include "platform/toast/Toast.h"

namespace game {
namespace {

namespace msg = lobby_messages;
using platform::Localization;
using platform::multiplayer::ErrorCode;
using platform::multiplayer::MultiplayerService;
using platform::multiplayer::RoomInfo;

// Takes a localization key, not finished text; a message that is already text goes to
// platform::Toast directly.
void Toast(std::string_view key) { platform::Toast::Show(Localization::Get(key)); }

// A filter's options: everything, then the "true" choice, then the "false" choice.
void SetOptions(engine::Dropdown& dropdown, const std::array<std::string_view, 3>& keys) {
  // The position in `keys` becomes the dropdown's value, which Filters() passes on as a number, so
  // reordering the keys changes what a choice selects.
  screens::WireDropdown(dropdown);
  dropdown.options.clear();
  for (std::string_view key : keys) dropdown.options.push_back(Localization::Get(key));
  dropdown.RefreshShownValue();
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* target = object.Get()) target->SetActive(shown);
}

// A missing object counts as hidden.
bool Shown(const engine::Ref<engine::GameObject>& object) {
  const engine::GameObject* target = object.Get();
  return target != nullptr && target->ActiveSelf();
}

}  // namespace

void LobbyScene::Awake() {
  // The member RoomListItem, a template path, hides the class of the same name, hence the game::
  // prefix here and in RebuildList.
  if (RoomListItem.empty()) RoomListItem = std::string(game::RoomListItem::TEMPLATE);
  WireScreen();
}

void LobbyScene::WireScreen() {
  engine::GameObject* canvas = Canvas.Get();
  // Without a canvas nothing is wired and the references stay unset; the methods that use them
  // test for null.
  if (canvas == nullptr) return;
  Title = screens::PartOf(*canvas, "Title");
  version_ = screens::PartOf<engine::Text>(*canvas, "Title/Version");
  status_ = screens::PartOf<engine::Text>(*canvas, "Title/Status");
  if (auto* scroll = screens::PartOf<engine::ScrollRect>(*canvas, "Rooms")) screens::WireScrollView(*scroll);
  RoomList = screens::PartOf(*canvas, "Rooms/Viewport/Content");
  NoRooms = screens::PartOf(*canvas, "NoRooms");
  ModeDropdown = screens::PartOf<engine::Dropdown>(*canvas, "Filters/ModeDropdown");
  IsTrapDropdown = screens::PartOf<engine::Dropdown>(*canvas, "Filters/IsTrapDropdown");
  IsTeamDropdown = screens::PartOf<engine::Dropdown>(*canvas, "Filters/IsTeamDropdown");
  if (engine::Dropdown* mode = ModeDropdown.Get()) {
    // The options are filled before the listener is added, so filling them cannot trigger a
    // rebuild of the list.
    SetOptions(*mode, {msg::FILTER_ALL_MODES, msg::MODE_RACING, msg::MODE_SURVIVAL});
    mode->onValueChanged.AddListener([this](int) { OnModeChanged(); });
  }
  if (engine::Dropdown* trap = IsTrapDropdown.Get()) {
    SetOptions(*trap, {msg::FILTER_ALL_TRAPS, msg::TRAP_MATCH, msg::FILTER_NO_TRAP});
    trap->onValueChanged.AddListener([this](int) { OnTrapToggleChanged(); });
  }
  if (engine::Dropdown* team = IsTeamDropdown.Get()) {
    SetOptions(*team, {msg::FILTER_ALL_TEAMS, msg::TEAM_MATCH, msg::SOLO_MATCH});
    team->onValueChanged.AddListener([this](int) { OnTeamToggleChanged(); });
  }
  screens::OnClick(*canvas, "CreateButton", [this] { ShowRoomWindow(); });
  screens::OnClick(*canvas, "BackButton", [this] { ShowExitWindow(); });

  if (engine::GameObject* window = JoinWindow.Get()) {
    if (auto* field = screens::PartOf<engine::InputField>(*window, "Panel/PasswordGroup/InputField")) {
      screens::WireInputField(*field);
    }
    screens::OnClick(*window, "Panel/Confirm", [this] { JoinPasswordRoom(); });
    screens::OnClick(*window, "Panel/Cancel", [this] { HideJoinWindow(); });
  }
  if (engine::GameObject* window = ExitWindow.Get()) {
    screens::OnClick(*window, "Background/Cancel", [this] { HideExitWindow(); });
    screens::OnClick(*window, "Background/Exit", [this] { GoToMainScene(); });
  }
}

void LobbyScene::OnEnable() {
  // The flag keeps registration and removal paired, so a repeated enable does not add this target
  // twice.
  if (listening_) return;
  MultiplayerService::Of(GetEngine()).AddCallbackTarget(this);
  listening_ = true;
}

void LobbyScene::OnDisable() {
  if (!listening_) return;
  MultiplayerService::Of(GetEngine()).RemoveCallbackTarget(this);
  listening_ = false;
}

void LobbyScene::Start() {
  MultiplayerService& service = MultiplayerService::Of(GetEngine());
  service.SetKeepAliveInBackground(NetworkVocabulary::KEEP_ALIVE_LOBBY);
  // A debt from leaving matches keeps the player out.
  if (const IBackendManager* backend = Managers::CurrentBackend(); backend != nullptr && backend->Silver() < 0) {
    // Returns before the ads, the list and the connection. A balance of 0 still gets in, -1 does
    // not, and without a backend manager there is no check.
    GoToMainScene();
    return;
  }
  SessionFlags::Of(GetEngine()).isFromGame = false;
  if (IAdManager* ad = Managers::CurrentAd()) {
    ad->ShowBanner();
    ad->ShowInterstitial();
  }
  cachedRoomList_.Clear();
  RebuildList();
  if (service.IsConnected()) {
    JoinDefaultLobby();
  } else {
    // The lobby is joined later, when OnConnectedToMaster arrives.
    ConnectToRoomServer();
  }
  if (SettingManager* setting = Managers::CurrentSetting()) setting->PlayMusic(SettingManager::MusicSort::Main);
  UpdateStatus();
}

void LobbyScene::Update() {
  if (engine::Input::GetKeyDown(engine::Key::Escape)) {
    game::RoomWindow* window = RoomWindow.Get();
    // The exit question is tested first: while it is hidden, Escape opens it, even over another
    // window. While it is shown, further presses close the room window, then the password prompt,
    // and last the question itself.
    if (!Shown(ExitWindow)) {
      ShowExitWindow();
    } else if (window != nullptr && window->IsShown()) {
      window->Hide();
    } else if (Shown(JoinWindow)) {
      HideJoinWindow();
    } else {
      HideExitWindow();
    }
  }
  const IBackendManager* backend = Managers::CurrentBackend();
  // The busy indicator follows the backend's flag every frame, so code here changes the flag and
  // does not touch the indicator.
  SetShown(LoadingCircle, backend != nullptr && backend->IsLoading());
  // The server pushes its counts apart from the list updates: the status follows them too.
  const MultiplayerService& service = MultiplayerService::Of(GetEngine());
  // Compares with the numbers last drawn, so the text is formatted again only on a change. If one
  // of 7 waiting players enters a room, the online count stays the same but waiting drops to 6,
  // hence the second test.
  if (service.CountOfPlayers() != shownOnline_ ||
      service.CountOfPlayers() - service.CountOfPlayersInRooms() != shownWaiting_) {
    UpdateStatus();
  }
}

void LobbyScene::OnApplicationPause(bool paused) {
  // Only the return from a pause matters: the connection may have been lost meanwhile.
  if (paused) return;
  if (!MultiplayerService::Of(GetEngine()).IsConnected()) {
    ConnectToRoomServer();
  } else {
    JoinDefaultLobby();
  }
}

void LobbyScene::JoinDefaultLobby() {
  MultiplayerService& service = MultiplayerService::Of(GetEngine());
  // JoinLobby is requested only from the master server and outside a lobby. Callers therefore need
  // not test the state; in any other state this does nothing.
  if (service.NetworkClientState() == platform::multiplayer::ClientState::ConnectedToMaster && !service.InLobby()) {
    service.JoinLobby();
  }
}

void LobbyScene::ConnectToRoomServer() {
  if (IBackendManager* backend = Managers::CurrentBackend()) backend->ConnectToRoomServer();
}

void LobbyScene::UpdateStatus() {
  const MultiplayerService& service = MultiplayerService::Of(GetEngine());
  if (engine::Text* version = version_.Get())
    version->text = Localization::Format(msg::VERSION, {NINJA_CLIENT_VERSION});
  if (engine::Text* status = status_.Get()) {
    // These two fields are what Update compares against, so they are set together with the text.
    shownOnline_ = service.CountOfPlayers();
    shownWaiting_ = shownOnline_ - service.CountOfPlayersInRooms();
    status->text = Localization::Format(msg::STATUS, {std::to_string(shownOnline_), std::to_string(shownWaiting_)});
  }
}

RoomFilters LobbyScene::Filters() const {
  const auto value = [](const engine::Ref<engine::Dropdown>& dropdown) {
    const engine::Dropdown* shown = dropdown.Get();
    // A missing dropdown reads as 0, the choice that shows everything. Values 1, 0 and 2 stand for
    // racing, all traps and solo matches.
    return shown != nullptr ? shown->value : 0;
  };
  return {.mode = value(ModeDropdown), .trap = value(IsTrapDropdown), .team = value(IsTeamDropdown)};
}

void LobbyScene::RebuildList() {
  // Tests the whole cache, not the filtered result: the notice stays hidden when rooms exist but
  // the filters exclude them.
  SetShown(NoRooms, cachedRoomList_.Empty());
  engine::GameObject* list = RoomList.Get();
  if (list == nullptr) return;
  // Entries are built anew each time, so the old ones must go first or rooms would appear twice.
  UIHelper::removeAllChildren(*list);
  for (const RoomInfo& room : cachedRoomList_.Filtered(Filters())) {
    engine::GameObject* entry = GetEngine().Instantiate(RoomListItem, {}, 0.0f, &list->transform());
    // The remaining rooms use the same template, so going on would only repeat the failure.
    if (entry == nullptr) return;  // the engine has logged why
    auto* item = entry->GetComponent<game::RoomListItem>();
    if (item == nullptr) {
      engine::Log::Error("Lobby: the room entry template '" + RoomListItem + "' has no RoomListItem");
      return;
    }
    item->Init(room, [this](const RoomInfo& chosen) { ShowJoinWindow(chosen); });
  }
}

void LobbyScene::OnModeChanged() { RebuildList(); }
void LobbyScene::OnTrapToggleChanged() { RebuildList(); }
void LobbyScene::OnTeamToggleChanged() { RebuildList(); }

void LobbyScene::ShowRoomWindow() {
  if (!MultiplayerService::Of(GetEngine()).IsConnectedAndReady()) {
    Toast(msg::CONNECTING);
    return;
  }
  if (game::RoomWindow* window = RoomWindow.Get()) window->ShowCreate();
}

// Looks the field up on each call; null when the window, the path or the component is absent.
engine::InputField* LobbyScene::PasswordField() const {
  engine::GameObject* window = JoinWindow.Get();
  if (window == nullptr) return nullptr;
  engine::Transform* field = window->transform().Find("Panel/PasswordGroup/InputField");
  return field != nullptr ? field->gameObject().GetComponent<engine::InputField>() : nullptr;
}

void LobbyScene::ShowJoinWindow(const RoomInfo& room) {
  // Keeps a copy, because a list update can remove the chosen entry while the prompt is open.
  roomInfo_ = room;
  SetShown(JoinWindow, true);
  // Clears what was typed for an earlier room.
  if (engine::InputField* field = PasswordField()) field->SetText("");
}

void LobbyScene::HideJoinWindow() { SetShown(JoinWindow, false); }
void LobbyScene::ShowExitWindow() { SetShown(ExitWindow, true); }
void LobbyScene::HideExitWindow() { SetShown(ExitWindow, false); }

void LobbyScene::JoinPasswordRoom() {
  // The server compares the password; a refusal comes back as WrongPassword.
  const engine::InputField* field = PasswordField();
  // Only the room's name is used from the copy. Without an input field an empty password is sent.
  MultiplayerService::Of(GetEngine()).JoinRoom(roomInfo_.name, field != nullptr ? field->text : std::string());
}

void LobbyScene::GoToMainScene() {
  // Must be set before Disconnect, or OnDisconnected would take the disconnection for a lost
  // connection and connect again.
  leaving_ = true;
  MultiplayerService::Of(GetEngine()).Disconnect();
  // The flag belongs to the backend manager, not to this scene, so it is reset before leaving.
  if (IBackendManager* backend = Managers::CurrentBackend()) backend->SetIsLoading(false);
  Managers::LoadScene(SceneNames::MAIN);
}

void LobbyScene::OnConnectedToMaster() { JoinDefaultLobby(); }

void LobbyScene::OnDisconnected(platform::multiplayer::DisconnectCause) {
  if (leaving_) return;
  // The service may already be connected again when this arrives; then only the lobby has to be
  // joined.
  if (MultiplayerService::Of(GetEngine()).IsConnected()) {
    JoinDefaultLobby();
  } else {
    ConnectToRoomServer();
  }
}

void LobbyScene::OnRoomListUpdate(const std::vector<RoomInfo>& rooms) {
  // The cache comes first, since RebuildList draws from it.
  cachedRoomList_.Update(rooms);
  RebuildList();
  UpdateStatus();
}

void LobbyScene::OnCreatedRoom() {
  // The joined callback follows at once and loads the room scene.
  if (IBackendManager* backend = Managers::CurrentBackend()) backend->SetIsLoading(false);
}

void LobbyScene::OnJoinedRoom() {
  MultiplayerService& service = MultiplayerService::Of(GetEngine());
  // The other players can be compared only once inside the room, so a clash is settled by leaving
  // again. The return skips the level load, and OnLeftRoom then leads back to the lobby.
  for (const platform::multiplayer::Player* other : service.PlayerListOthers()) {
    if (other->NickName() == service.NickName()) {
      Toast(msg::SAME_NICKNAME);
      service.LeaveRoom();
      return;
    }
  }
  if (service.InLobby()) service.LeaveLobby();
  if (const platform::multiplayer::Player* local = service.LocalPlayer()) {
    // Resets the ready mark before the room scene loads, so that a value from an earlier room does
    // not carry over.
    local->SetCustomProperties({{std::string(NetworkVocabulary::READY), protocol::Value(false)}});
  }
  if (IBackendManager* backend = Managers::CurrentBackend()) backend->SetIsLoading(false);
  service.LoadLevel(SceneNames::ROOM);
}

// Back from a room this scene has left (a nickname clash): the list again.
void LobbyScene::OnLeftRoom() { JoinDefaultLobby(); }

void LobbyScene::OnCreateRoomFailed(ErrorCode, const std::string& message) {
  // Two toasts: the localized text, then the message that came with the failure.
  Toast(msg::CREATE_FAILED);
  platform::Toast::Show(message);
  if (IBackendManager* backend = Managers::CurrentBackend()) backend->SetIsLoading(false);
}

void LobbyScene::OnJoinRoomFailed(ErrorCode code, const std::string&) {
  // Asks for the lobby again whatever the reason, so that the player can pick another room.
  JoinDefaultLobby();
  switch (code) {
    case ErrorCode::WrongPassword:
      Toast(msg::WRONG_PASSWORD);
      break;
    case ErrorCode::Banned:
      Toast(msg::BANNED);
      break;
    // Every other code gets the general text; the message that came with it is not shown.
    default:
      Toast(msg::JOIN_FAILED);
  }
}

void LobbyScene::Register(engine::ComponentRegistry& registry) { registry.Register<LobbyScene>("LobbyScene"); }

}  // namespace game
