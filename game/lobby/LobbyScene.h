#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/lobby/RoomCache.h"
#include "platform/multiplayer/MultiplayerCallbacks.h"

namespace engine {
class ComponentRegistry;
class Dropdown;
class GameObject;
class InputField;
class Text;
}  // namespace engine

namespace game {

class RoomWindow;

// The lobby's scene manager: it connects to the room server (through the backend manager's
// room ticket) and joins the default lobby, keeps the rooms the list updates name (cached by
// name) and lists those that pass the three filters, shows the player counts, joins a room
// from its entry or the password prompt, opens the room window to create one, and loads
// "RoomScene" through the service once in a room.
class LobbyScene : public engine::Component, public platform::multiplayer::MultiplayerCallbacks {
 public:
  static constexpr std::string_view CANVAS_TEMPLATE = "UI/Lobby/LobbyCanvas";
  static constexpr std::string_view JOIN_TEMPLATE = "UI/Lobby/JoinWindow";
  static constexpr std::string_view EXIT_TEMPLATE = "UI/Lobby/ExitWindow";

  engine::Ref<engine::GameObject> Canvas;
  engine::Ref<engine::GameObject> LoadingCircle;
  engine::Ref<engine::GameObject> Title;     // with the texts "Version" and "Status"
  engine::Ref<engine::GameObject> RoomList;  // holds the room entries
  engine::Ref<game::RoomWindow> RoomWindow;
  engine::Ref<engine::GameObject> JoinWindow;  // the password prompt: "Panel/PasswordGroup/InputField"
  engine::Ref<engine::GameObject> ExitWindow;
  engine::Ref<engine::Dropdown> ModeDropdown, IsTrapDropdown, IsTeamDropdown;
  std::string RoomListItem;  // the entry template
  engine::Ref<engine::GameObject> NoRooms;

  // Screen handlers.
  void ShowRoomWindow();
  void ShowJoinWindow(const platform::multiplayer::RoomInfo& room);
  void HideJoinWindow();
  void ShowExitWindow();
  void HideExitWindow();
  void JoinPasswordRoom();
  void OnModeChanged();
  void OnTrapToggleChanged();
  void OnTeamToggleChanged();
  // Disconnects, clears the busy flag and loads "MainScene".
  void GoToMainScene();

  const RoomCache& CachedRoomList() const { return cachedRoomList_; }
  RoomFilters Filters() const;

  // The service's callbacks.
  void OnConnectedToMaster() override;
  void OnDisconnected(platform::multiplayer::DisconnectCause cause) override;
  void OnRoomListUpdate(const std::vector<platform::multiplayer::RoomInfo>& rooms) override;
  void OnCreatedRoom() override;
  void OnJoinedRoom() override;
  void OnLeftRoom() override;
  void OnCreateRoomFailed(platform::multiplayer::ErrorCode code, const std::string& message) override;
  void OnJoinRoomFailed(platform::multiplayer::ErrorCode code, const std::string& message) override;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnApplicationPause(bool paused) override;
  static void Register(engine::ComponentRegistry& registry);

 private:
  void WireScreen();
  void UpdateStatus();
  void RebuildList();
  // Joins the default lobby when connected, out of rooms and not in it yet.
  void JoinDefaultLobby();
  void ConnectToRoomServer();
  engine::InputField* PasswordField() const;

  RoomCache cachedRoomList_;
  platform::multiplayer::RoomInfo roomInfo_;  // the room whose password is asked for
  engine::Ref<engine::Text> version_, status_;
  bool listening_ = false;
  bool leaving_ = false;                      // on the way to the main screen: no reconnecting
  int shownOnline_ = -1, shownWaiting_ = -1;  // the counts on the status text
};

}  // namespace game
