#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "game/rooms/NetworkVocabulary.h"
#include "platform/multiplayer/MultiplayerClient.h"
#include "platform/multiplayer/NetworkBehaviour.h"

namespace engine {
class ComponentRegistry;
class Text;
}  // namespace engine

namespace game {

class RankTierWindow;

// The ranked search, opened from the main screen while connected to the room server. Its one
// button first joins, at random, a ranked room whose creator is rated strictly within
// MAX_POINT_GAP of this player (never one of the player's own rooms); when there is none it
// creates a ranked room and waits there, and pressing it again while waiting cancels. When an
// opponent enters, the waiting creator loads the ranked match scene, which the opponent follows.
// Closing the window disconnects from the room server. The window is the template TEMPLATE.
class RankGameWindow : public platform::multiplayer::NetworkBehaviour {
 public:
  static constexpr std::string_view TEMPLATE = "UI/Ranked/RankGameWindow";
  static constexpr int MAX_POINT_GAP = NetworkVocabulary::MAX_POINT_GAP;  // rating points
  static constexpr std::string_view RACING_RANK_LOBBY_NAME = NetworkVocabulary::RANK_LOBBY;
  static constexpr std::string_view RANK_STAT = "rank";  // the tier window's statistic
  // Localization keys: the window's message and its button, idle and waiting, and the two
  // failures.
  static constexpr std::string_view IDLE_MESSAGE = "rank_game_idle", FIND_BUTTON = "rank_game_find";
  static constexpr std::string_view SEARCHING_MESSAGE = "rank_game_searching";
  static constexpr std::string_view SEARCHING_BUTTON = "rank_game_searching_button";
  static constexpr std::string_view MATCH_FAILED = "rank_game_match_failed";
  static constexpr std::string_view CREATE_FAILED = "rank_game_create_failed";

  engine::Ref<engine::Text> Message, ButtonText;
  bool isWaiting = false;  // this client waits in its own ranked room
  engine::Ref<RankTierWindow> rankTierWindow;

  // The ranked lobby: the filter kind.
  static platform::multiplayer::Lobby RankLobby();
  // A ranked room of a creator rated `rating` with backend id `playerId`: two seats, no team,
  // no trap phase, a racing map drawn from 1 to the last (never the random entry 0).
  static platform::multiplayer::RoomOptions RankRoomOptions(std::int32_t rating, const std::string& playerId,
                                                            std::mt19937& random);

  // Opens the window idle, after the device check.
  void Show();
  // Disconnects from the room server, which closes the window.
  void Hide();
  // The search button: search, or cancel while waiting.
  void FindRankGame();
  void ShowRankTierWindow();
  bool IsShown() const;

  // Finds the parts, wires the buttons and builds the tier window beside it on the canvas.
  void Awake() override;
  void OnJoinRandomFailed(platform::multiplayer::ErrorCode code, const std::string& message) override;
  void OnCreatedRoom() override;
  void OnCreateRoomFailed(platform::multiplayer::ErrorCode code, const std::string& message) override;
  void OnPlayerEnteredRoom(platform::multiplayer::Player& player) override;
  void OnLeftRoom() override;
  void OnDisconnected(platform::multiplayer::DisconnectCause cause) override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  // Runs `next` once the backend confirms this device still holds the account.
  void CheckDeviceThen(std::string_view what, void (RankGameWindow::*next)());
  void ResetWindow();
  void SetTexts(std::string_view message, std::string_view button);
  void Search();
  void CreateRankRoom();
  void StartMatch();
};

}  // namespace game
