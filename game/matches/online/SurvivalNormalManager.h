#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "common/matches/SurvivalRules.h"
#include "engine/core/Ref.h"
#include "game/matches/online/MultiGameManager.h"

namespace engine {
class ComponentRegistry;
}

namespace game {

class SuddenAttack;

// The survival match of "SurvivalNormalScene": the players stay alive on the map while the
// master client sets off the map's sudden attacks at random places (every other second, every
// second over the last 30); every failure of a ninja is a death, written by its owner (or by
// the master for a ninja the room runs) into the player's "death". Solo: the tenth death
// eliminates a player ("end"), and the match ends when at most one is left or the clock runs
// out, ranked by deaths, tied players sharing their places' silver. Team: the side with fewer
// deaths wins, and a side's fifteenth death ends the match. The end and the pay follow the
// survival rules of common/matches; this client claims only its own silver for the match.
class SurvivalNormalManager : public MultiGameManager {
 public:
  static constexpr std::string_view TEMPLATE = "UI/Match/SurvivalNormalCanvas";
  static constexpr int SURVIVAL_PLAY_TIME = 120;         // seconds
  static constexpr int EVERY_SECOND_FROM = 30;           // clock value from which an attack comes every second
  static constexpr int ATTACKS_MESSAGE_CLEARED_AT = 25;  // clock value

  std::vector<engine::Ref<SuddenAttack>> suddenAttacks;  // the map's, each at its `index`
  std::array<std::int32_t, 2> teamDeaths{0, 0};          // red (0) and blue (1); team rooms only

  std::int32_t RedTeamDeath() const { return teamDeaths[0]; }
  std::int32_t BlueTeamDeath() const { return teamDeaths[1]; }
  // The player's "death"; 0 when it has none.
  static std::int32_t GetDeath(const platform::multiplayer::Player& player);
  // The match as the survival rules read it: the players still in the room with their deaths.
  common::matches::SurvivalView Survival() const;

  // Writes this client's "end" false, "out" false and "death" 0 in one update.
  void ResetPlayerProperties();
  // The master picks an idle attack (attack 0 when all are running), a place in its area and,
  // for a flame, its side, and sends them to every client.
  void OperateSuddenAttack();
  // Remote call "SuddenAttack": runs the attack numbered `index` at `position`.
  void OnSuddenAttack(int index, engine::Vec3 position, bool data);

  void OnGameTimer(int time) override;
  void TimeOut() override;
  engine::GameObject* InitMap() override;
  void UpdateEndPlayersText() override;
  void EndGame() override;
  bool CheckGameEnd() override;
  void OnFailed(Ninja* failed) override;
  void LeaveRoom() override;
  void BackToLobby() override;
  void Draw();
  void WinTeamGame();
  void LoseTeamGame();
  void ChangeMaster();

  void Awake() override;
  void OnDestroy() override;
  void OnPlayerLeftRoom(platform::multiplayer::Player& player) override;
  void OnPlayerPropertiesUpdate(platform::multiplayer::Player& player,
                                const platform::multiplayer::Properties& changed) override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  void SoloResult();
  void TeamResult();
  // Counts a death of `player`'s ninja `failed`: its "death", and in a solo match its
  // elimination at the tenth.
  void CountDeath(platform::multiplayer::Player& player, Ninja& failed);
};

}  // namespace game
