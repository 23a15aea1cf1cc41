#pragma once

#include <string_view>

#include "common/matches/Rating.h"
#include "game/matches/online/MultiGameManager.h"

namespace engine {
class ComponentRegistry;
}

namespace game {

// The rating calculation, shared with the room server and the backend.
using Rating = common::matches::Rating;

// The ranked one-against-one race of "RacingRankScene": no teams, no trap phase, decided by the
// first finish. Both clients compute the same pair of new ratings (Elo) from the two players'
// "rank" properties; each claims only its own new rating, the winner also its 100 silver. An
// opponent who leaves ends the match without a result; leaving an undecided match claims the
// ranked desertion penalty. After the match the player leaves to the main screen.
class RacingRankManager : public MultiGameManager {
 public:
  static constexpr std::string_view TEMPLATE = "UI/Match/RacingRankCanvas";
  static constexpr int RANKED_PLAY_TIME = 180;  // seconds

  void TimeOut() override;
  void UpdateEndPlayersText() override {}
  void EndGame() override;
  bool CheckGameEnd() override { return true; }
  void LeaveRoom() override;
  void BackToLobby() override;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnPlayerLeftRoom(platform::multiplayer::Player& player) override;
  void OnLeftRoom() override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  void InitNetworkSetting();
};

}  // namespace game
