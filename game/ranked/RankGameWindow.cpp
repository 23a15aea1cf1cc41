/*
 * Finds an opponent for a ranked match through requests to the multiplayer service and the
 * callbacks that answer them. A search that finds no room leads to creating one, entering players
 * lead on to the match scene, and isWaiting decides whether the button searches or leaves.
 * Opening, searching and starting each wait for a device check that answers through a callback, so
 * those callbacks hold the window by an engine::Ref and test it before use.
 */
#include "game/ranked/RankGameWindow.h"

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/Constants.h"
#include "game/core/IBackendManager.h"
#include "game/core/Managers.h"
#include "game/core/SceneNames.h"
#include "game/core/UIHelper.h"
#include "game/screens/common/ScreenServices.h"
#include "game/screens/common/WindowTemplate.h"
#include "game/screens/ranks/RankTierWindow.h"
#include "platform/localization/Localization.h"
#include "platform/multiplayer/MultiplayerService.h"
#include "platform/toast/Toast.h"

namespace game {

namespace mp = platform::multiplayer;

namespace {

void ToastKey(std::string_view key) { platform::Toast::Show(platform::Localization::Get(key)); }

// The backend manager, or null with one error line naming what could not run.
IBackendManager* Backend(std::string_view action) {
  IBackendManager* backend = Managers::CurrentBackend();
  if (backend == nullptr) engine::Log::Error("RankGameWindow: no backend manager; cannot " + std::string(action));
  return backend;
}

}  // namespace

mp::Lobby RankGameWindow::RankLobby() {
  // The search passes an SQL filter, which needs a lobby of this type. Joining and creating both
  // take the lobby from here, since a room in another lobby would not be found.
  return mp::Lobby(std::string(RACING_RANK_LOBBY_NAME), protocol::LobbyType::SqlFilter);
}

mp::RoomOptions RankGameWindow::RankRoomOptions(std::int32_t rating, const std::string& playerId,
                                                std::mt19937& random) {
  // Both bounds are inclusive, so the upper one is the last valid index: with 8 maps the draw
  // gives 1 to 7. RacingMaps needs at least two entries, or the range would be empty.
  std::uniform_int_distribution<int> map(1, static_cast<int>(Constants::RacingMaps.size()) - 1);
  mp::RoomOptions options;
  options.MaxPlayers = NetworkVocabulary::RANK_ROOM_MAX_PLAYERS;
  options.CustomRoomProperties = {
      {std::string(NetworkVocabulary::CREATOR_RANK), mp::Value(rating)},
      {std::string(NetworkVocabulary::CREATOR_ID), mp::Value(playerId)},
      {std::string(NetworkVocabulary::MAP), mp::Value(static_cast<std::int32_t>(map(random)))},
      {std::string(NetworkVocabulary::IS_TEAM), mp::Value(false)},
      {std::string(NetworkVocabulary::IS_TRAP), mp::Value(false)},
  };
  // A lobby filter can only see properties named in this list; the others are visible only inside
  // the room.
  for (std::string_view key : NetworkVocabulary::RANK_ROOM_LOBBY_KEYS) {
    options.CustomRoomPropertiesForLobby.emplace_back(key);
  }
  return options;
}

void RankGameWindow::Awake() {
  engine::GameObject& window = gameObject();
  Message = screens::PartOf<engine::Text>(window, "Background/Message");
  ButtonText = screens::PartOf<engine::Text>(window, "Background/Search/Text");
  screens::OnClick(window, "Background/Search", [this] { FindRankGame(); });
  screens::OnClick(window, "Background/Tier", [this] { ShowRankTierWindow(); });
  screens::OnClick(window, "Background/Close", [this] { Hide(); });
  // The tier window becomes a sibling under the same canvas. Without a parent the reference stays
  // empty, and ShowRankTierWindow opens nothing.
  if (engine::Transform* canvas = transform().Parent()) rankTierWindow = RankTierWindow::Build(canvas->gameObject());
}

bool RankGameWindow::IsShown() const { return gameObject().ActiveSelf(); }

void RankGameWindow::Show() {
  IBackendManager* backend = Backend("check the device before opening");
  if (backend == nullptr) return;
  const engine::Ref<RankGameWindow> self = this;
  backend->CheckDeviceId([self](bool sameDevice) {
    RankGameWindow* window = self.Get();
    // On a failed check the window just stays closed; there is no need for Hide as in
    // CheckDeviceThen.
    if (window == nullptr || !sameDevice) return;
    window->gameObject().SetActive(true);  // wakes the window the first time, which finds its parts
    // Has to come after the activation: until Awake has run, Message and ButtonText are empty and
    // SetTexts would skip both.
    window->ResetWindow();
  });
}

void RankGameWindow::Hide() {
  mp::MultiplayerService& service = Network();
  if (service.IsConnected()) {
    service.Disconnect();  // the window closes when the service reports it
  } else {
    gameObject().SetActive(false);
  }
}

void RankGameWindow::ResetWindow() {
  SetTexts(IDLE_MESSAGE, FIND_BUTTON);
  isWaiting = false;
}

void RankGameWindow::SetTexts(std::string_view message, std::string_view button) {
  if (engine::Text* text = Message.Get()) UIHelper::Localize(*text, std::string(message));
  if (engine::Text* text = ButtonText.Get()) UIHelper::Localize(*text, std::string(button));
}

void RankGameWindow::FindRankGame() {
  screens::PlayClick();
  if (isWaiting) {
    // isWaiting stays true until OnLeftRoom reports that the room has been left.
    Network().LeaveRoom();  // leaving resets the window
    return;
  }
  CheckDeviceThen("check the device before searching", &RankGameWindow::Search);
}

void RankGameWindow::CheckDeviceThen(std::string_view what, void (RankGameWindow::*next)()) {
  IBackendManager* backend = Backend(what);
  if (backend == nullptr) return;
  const engine::Ref<RankGameWindow> self = this;
  // Signed in elsewhere since: the window closes (disconnecting) instead.
  backend->CheckDeviceId([self, next](bool sameDevice) {
    RankGameWindow* window = self.Get();
    // The window may have been destroyed while the check was under way.
    if (window == nullptr) return;
    if (sameDevice) {
      (window->*next)();
    } else {
      window->Hide();
    }
  });
}

void RankGameWindow::Search() {
  mp::MultiplayerService& service = Network();
  // A second press while a search is under way (or the room is still being left) asks nothing more.
  if (service.NetworkClientState() != mp::ClientState::ConnectedToMaster) return;
  const IBackendManager* backend = Backend("search");
  if (backend == nullptr) return;
  mp::JoinRandomRoomParams params;
  params.TypedLobby = RankLobby();
  params.ExpectedMaxPlayers = NetworkVocabulary::RANK_ROOM_MAX_PLAYERS;
  params.MatchingType = mp::MatchmakingMode::Random;
  params.SqlLobbyFilter = NetworkVocabulary::RankLobbyFilter(backend->Rank(), backend->Id());
  // A false result means that the request was not even made. A refusal by the server arrives later
  // in OnJoinRandomFailed.
  if (!service.JoinRandomRoom(params)) ToastKey(MATCH_FAILED);
}

void RankGameWindow::OnJoinRandomFailed(mp::ErrorCode code, const std::string& message) {
  // Finding no room is the normal outcome for the first player to search, so it is neither logged
  // nor shown as a failure.
  if (code == mp::ErrorCode::NoMatchFound) {
    CreateRankRoom();
    return;
  }
  engine::Log::Error("RankGameWindow: the ranked search was refused: " + message);
  ToastKey(MATCH_FAILED);
}

void RankGameWindow::CreateRankRoom() {
  const IBackendManager* backend = Backend("create a ranked room");
  if (backend == nullptr) return;
  const mp::RoomOptions options = RankRoomOptions(backend->Rank(), backend->Id(), GetEngine().Random());
  if (!Network().CreateRoom({}, options, RankLobby())) ToastKey(CREATE_FAILED);
}

void RankGameWindow::OnCreatedRoom() {
  SetTexts(SEARCHING_MESSAGE, SEARCHING_BUTTON);
  // Set only once the room exists. Until then a press still counts as a search, which the state
  // test in Search drops while a request is running.
  isWaiting = true;
}

void RankGameWindow::OnCreateRoomFailed(mp::ErrorCode, const std::string& message) {
  engine::Log::Error("RankGameWindow: the ranked room could not be created: " + message);
  ToastKey(CREATE_FAILED);
}

void RankGameWindow::OnPlayerEnteredRoom(mp::Player&) {
  // The wait may have been long, so the account is checked again. If it is now in use on another
  // device, the window disconnects and no match starts.
  CheckDeviceThen("check the device before the match", &RankGameWindow::StartMatch);
}

void RankGameWindow::StartMatch() {
  mp::MultiplayerService& service = Network();
  // Only the master loads the scene, and the other client follows it; two loads would compete.
  if (service.IsMasterClient()) service.LoadLevel(SceneNames::RACING_RANK);
}

void RankGameWindow::OnLeftRoom() { ResetWindow(); }

// Reached both after Hide and after a lost connection. isWaiting may still be true here; the next
// Show resets it.
void RankGameWindow::OnDisconnected(mp::DisconnectCause) { gameObject().SetActive(false); }

void RankGameWindow::ShowRankTierWindow() {
  screens::PlayClick();
  if (RankTierWindow* tiers = rankTierWindow.Get()) tiers->Show(std::string(RANK_STAT));
}

void RankGameWindow::Register(engine::ComponentRegistry& registry) {
  registry.Register<RankGameWindow>("RankGameWindow", [](engine::FieldList<RankGameWindow>& fields) {
    fields.Add("isWaiting", &RankGameWindow::isWaiting);
  });
}

}  // namespace game
