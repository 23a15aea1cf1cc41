#pragma once

#include <cstdint>
#include <string_view>

#include "game/matches/online/MultiGameManager.h"

namespace engine {
class ComponentRegistry;
}

namespace game {

// The racing match of "RacingNormalScene": players race from their spawn points to the goal,
// solo or in two teams, with or without a trap phase (its traps are removed 30 seconds before
// the clock ends). The end and the places follow the race rules of common/matches on the
// server-ordered finishes; this client claims its own silver for the match: its place's
// reward at the end, the team reward for a winning side, its place when it leaves or the
// clock runs out before the race is decided, and the desertion penalty when it leaves an
// undecided race it had not finished.
class RacingNormalManager : public MultiGameManager {
 public:
  static constexpr std::string_view TEMPLATE = "UI/Match/RacingNormalCanvas";
  static constexpr int RACING_PLAY_TIME = 180;   // seconds
  static constexpr int TRAPS_REMOVED_AT = 30;    // clock value (seconds) at which the traps go
  static constexpr int TRAPS_WARNING_FROM = 35;  // clock value from which the removal is announced
  static constexpr int TRAPS_MESSAGE_CLEARED_AT = 25;

  // Place of this client: its position among the finishers plus 1; the finishers' count + 1
  // while it has not finished.
  int MyRank() const;

  void OnGameTimer(int time) override;
  void TimeOut() override;
  void UpdateEndPlayersText() override;
  void EndGame() override;
  bool CheckGameEnd() override;
  void LeaveRoom() override;
  void BackToLobby() override;
  void Draw();
  void ChangeMaster();

  void Awake() override;
  void OnDestroy() override;
  void OnPlayerPropertiesUpdate(platform::multiplayer::Player& player,
                                const platform::multiplayer::Properties& changed) override;

  static void Register(engine::ComponentRegistry& registry);
};

}  // namespace game
