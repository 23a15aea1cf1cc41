#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/Vector.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "platform/events/EventBus.h"
#include "platform/multiplayer/NetworkBehaviour.h"

namespace engine {
class ComponentRegistry;
class Dropdown;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class GameController;
class InventoryWindow;
class Ninja;
class RoomBackground;
class RoomWindow;
class SpectatorHelper;

// The waiting room ("RoomScene"): every member runs his ninja around the practice map while
// the room fills; members switch between playing and watching, players get ready and pick a
// team, and the master client picks the map, kicks or hands over the room and starts the match
// with a five-second countdown in the chat. All shared state lives in the room and player
// properties; the master client alone changes other members' "ready", "isPlayer" and "team"
// (on their requests) and the room's "map" and "players". The component sits on the root of
// the screen template TEMPLATE, beside the room's network view and the SpectatorHelper; it
// finds its parts when it wakes and starts the room in its first frame. Whether the room is
// entered back from a match (RoomGameManager.isFromGame) is the engine's SessionFlags.
class RoomGameManager : public platform::multiplayer::NetworkBehaviour {
 public:
  static constexpr std::string_view TEMPLATE = "UI/WaitingRoom/RoomCanvas";
  static constexpr std::string_view PLAYER_ENTRY = "UI/WaitingRoom/PlayerEntry";
  static constexpr std::string_view SPECTATOR_ENTRY = "UI/WaitingRoom/WatcherEntry";
  static constexpr std::string_view PRACTICE_MAP = "Multi/Room";
  static constexpr std::string_view START_TIMER = "StartTimer";

  static constexpr float DELAY = 0.6f;            // unscaled seconds between accepted presses
  static constexpr float MAP_ARROW_DELAY = 0.5f;  // seconds the map arrows rest after a change
  static constexpr float START_DELAY = 0.2f;      // seconds from the master's press to the start
  static constexpr float SPAWN_SPREAD = 2.0f;     // world units either side of the spawn point
  static constexpr int COUNTDOWN_SECONDS = 5;
  static constexpr int RANDOM_DRAW_AT = 4;  // the countdown value at which a random map is drawn
  // Seats the master client grants at most, whatever a member's own count said.
  static constexpr int SPECTATOR_SEATS = 3;
  static constexpr int MAX_PLAYER_SEATS = 4;

  // Parts (found when the component wakes; set by the scene where it says so).
  engine::Ref<GameController> Controller;  // set by the scene
  engine::Ref<engine::GameObject> CamGO;   // set by the scene: the follow camera
  engine::Ref<engine::GameObject> RoomInfo;
  engine::Ref<engine::GameObject> PlayersList, SpectatorsList;
  engine::Ref<engine::Dropdown> MapDropdown;
  engine::Ref<engine::Text> ReadyButtonText, SpectatorsButtonText;
  engine::Ref<engine::GameObject> UserWindow, ExitWindow;
  engine::Ref<InventoryWindow> inventoryWindow;  // set by the scene
  engine::Ref<RoomWindow> roomWindow;            // set by the scene: the room settings form
  engine::Ref<RoomBackground> background;        // set by the scene: the map's picture
  engine::Ref<SpectatorHelper> spectatorHelper;

  double LastPressedTime = -DELAY;  // unscaled seconds of the last accepted press
  float timer = 0.0f;               // seconds the map arrows still rest
  bool isStarted = false;
  engine::Ref<Ninja> ninja;
  engine::Vec3 SpawnPoint;

  // Screen handlers.
  void OnReadyButtonClick();
  void OnSpectateClicked();
  void OnMapDropdownChanged();
  void NextMap();
  void PrevMap();
  void OnRoomSettingClicked();
  void ShowInventoryWindow();
  void HideInventoryWindow();
  void ShowUserWindow(const platform::multiplayer::Player& player);
  void HideUserWindow();
  void ShowExitWindow();
  void HideExitWindow();
  void LeaveRoom();

  // Remote calls.
  void UpdateIsStarted(bool started, const platform::multiplayer::MessageInfo& info);
  void Toast(std::string msg, const platform::multiplayer::MessageInfo& info);
  void TryReady(platform::multiplayer::Player* player, const platform::multiplayer::MessageInfo& info);
  void TrySpectate(platform::multiplayer::Player* player, const platform::multiplayer::MessageInfo& info);
  void ChangeTeam(platform::multiplayer::Player* player, const platform::multiplayer::MessageInfo& info);
  void Kick(const platform::multiplayer::MessageInfo& info);

  // Master client.
  void StartGame();
  void StopGame();
  // Back to the random entry when the map was drawn for the start.
  void ResetRandomMap();

  // The team written on entering a solo room (the nickname hash) or a team room (the actor
  // number modulo 2).
  static std::int32_t GetNewTeam();
  // "ready" of the player; false when missing.
  static bool IsReady(const platform::multiplayer::Player& player);
  // "Info": mode, trap phase, solo or team, capacity.
  static std::string RoomInfoText();

  void UpdatePlayersList();
  void UpdateMap();
  void InitMapDropdown();
  void InitRoomInfo();
  void InitNinja();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Update() override;
  void LateUpdate() override;
  void OnApplicationPause(bool paused) override;

  void OnRoomPropertiesUpdate(const platform::multiplayer::Properties& changed) override;
  void OnPlayerPropertiesUpdate(platform::multiplayer::Player& player,
                                const platform::multiplayer::Properties& changed) override;
  void OnPlayerLeftRoom(platform::multiplayer::Player& player) override;
  void OnMasterClientSwitched(platform::multiplayer::Player& player) override;
  void OnEvent(const platform::multiplayer::EventData& event) override;
  void OnKicked() override;
  void OnLeftRoom() override;
  void OnDisconnected(platform::multiplayer::DisconnectCause cause) override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  void InitNetworkSetting();
  void InitMap();
  void OnIsPlayerChanged(platform::multiplayer::Player& player);
  void ChangeSkin();
  void SetMap(int value);
  bool AcceptPress();  // false within DELAY of the last accepted press
  engine::Routine StartAfterDelay();
  engine::Routine StartTimer();
  void DestroyLocalNinja();
  void SpectatorControls();
  void ShowKicked();
  int MapOptionCount() const;

  // The user window's actions on the member it shows.
  void AddFriendOfUserWindow();
  void HandOverToUserWindow();
  void KickUserWindow();
  platform::multiplayer::Player* UserWindowPlayer() const;

  platform::EventSubscription characterChanged_;
  std::int32_t userWindowActor_ = 0;  // the member the user window shows
  bool kickedShown_ = false;
  bool leaving_ = false;  // this client asked to leave: the lobby follows
};

}  // namespace game
