/*
 * Runs the racing match on each client: it reacts to clock ticks, settles the result and claims
 * this client's silver. The rules functions decide the end, places and rewards from Race() and
 * endPlayers, while this code turns their answers into window texts and claims. A race closes
 * through EndGame or TimeOut, and a client may also go early through LeaveRoom. OnDestroy settles
 * what is still open, so several paths can reach ClaimSilver and rely on it accepting one claim
 * per match.
 */
#include "game/matches/online/RacingNormalManager.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/character/Ninja.h"
#include "game/core/SceneNames.h"
#include "game/matches/online/MatchTexts.h"
#include "game/matches/online/TrapManager.h"
#include "game/rooms/PlayerHelper.h"
#include "game/rooms/RoomHelper.h"
#include "platform/localization/Localization.h"
#include "platform/multiplayer/MultiplayerService.h"

namespace game {

namespace mp = platform::multiplayer;
namespace rules = common::matches;
namespace texts = match_texts;
using platform::Localization;

void RacingNormalManager::Awake() {
  // Must precede the base Awake, which sets the match up with this play time.
  PLAY_TIME = RACING_PLAY_TIME;
  MultiGameManager::Awake();
  if (mp::Player* self = Network().LocalPlayer()) {
    // Player properties outlive a scene, so a true left from the previous match would count this
    // client as out from the start.
    self->SetCustomProperties({{std::string(PlayerHelper::OUT_KEY), protocol::Value(false)}});
  }
}

// With finishers A and B, B gets 2, and a client not yet listed gets 3.
int RacingNormalManager::MyRank() const { return rules::MyRank(endPlayers, Network().NickName()); }

bool RacingNormalManager::CheckGameEnd() {
  const rules::EndDecision decision = rules::CheckRacingEnd(Race());
  // Only ever raised here, so a later check without a draw does not clear it; EndGame reads it.
  if (decision.draw) isDraw = true;
  return decision.ended;
}

void RacingNormalManager::OnGameTimer(int time) {
  MultiGameManager::OnGameTimer(time);
  if (!IsTrapMode()) return;
  const int g = gameTime;
  // Covers 35 down to 31, showing the seconds left: 35 gives 5 and 31 gives 1.
  if (g >= TRAPS_REMOVED_AT + 1 && g <= TRAPS_WARNING_FROM) {
    SetMessage(Localization::Format(texts::TRAPS_SOON, {std::to_string(g - TRAPS_REMOVED_AT)}));
  } else if (g == TRAPS_REMOVED_AT) {
    SetMessage(Localization::Get(texts::TRAPS_REMOVED));
  } else if (g == TRAPS_MESSAGE_CLEARED_AT) {
    SetMessage({});
  }
  // Runs at every tick from 30 down, not just at 30, so a client that missed that tick still
  // removes its traps. DestoryTrap must therefore bear repeated calls.
  if (g <= TRAPS_REMOVED_AT) {
    if (TrapManager* traps = trapManager.Get()) traps->DestoryTrap();
  }
}

void RacingNormalManager::EndGame() {
  if (IsGameEnd()) return;
  gameState = GameState::End;
  StartRoutine(std::string(END_TIMER), EndTimerRoutine());
  StopCountdowns();
  if (IsSpectator()) {
    ShowEndResult(std::string(), 0);
  } else {
    if (isDraw) {
      Draw();
    } else if (Race().solo) {
      // The reward is based on the player count at the start, so people leaving midway do not
      // change it.
      const std::int32_t silver = rules::IndividualReward(initialPlayersCount, MyRank());
      ShowEndResult(Localization::Format(texts::RANK, {std::to_string(MyRank())}), silver);
      ClaimSilver(silver);
    } else {
      const std::optional<rules::TeamResult> result = rules::DecideTeams(Race());
      // Without a team result nobody has won, and the client sees the losing text with 0.
      const bool won = result && PlayerHelper::GetMyTeamNumber() == result->winningTeam;
      if (won) {
        const std::int32_t silver = rules::TeamReward(result->winners, result->losers);
        ClaimSilver(silver);
        ShowEndResult(Localization::Get(texts::WIN), silver);
      } else {
        ShowEndResult(Localization::Get(texts::LOSE), 0);
      }
    }
    ChangeMaster();
  }
  ClearSpectateMessage();
  UpdateEndOrTimeOutWindows();
  Show(EndWindow, true);
}

void RacingNormalManager::Draw() { ShowEndResult(Localization::Get(texts::DRAW), 0); }

void RacingNormalManager::ChangeMaster() {
  mp::MultiplayerService& service = Network();
  if (endPlayers.empty() || !service.IsMasterClient()) return;
  const std::vector<mp::Player*> players = RoomHelper::Players();
  // Walks the finishers in order and stops at the first one still in the room: if A has left,
  // second-placed B becomes master. When that finisher is this client, it simply keeps the role.
  for (const std::string& name : endPlayers) {
    for (mp::Player* player : players) {
      if (player->NickName() != name) continue;
      if (!player->IsLocal()) service.SetMasterClient(*player);
      return;
    }
  }
}

void RacingNormalManager::TimeOut() {
  // A client that has finished gets the normal end with its result instead of the time-out window.
  if (IsPlayerEnd()) {
    EndGame();
    return;
  }
  if (IsTimeOut() || IsGameEnd()) return;
  gameState = GameState::TimeOut;
  SetMessage({});
  ClearSpectateMessage();
  UpdateEndOrTimeOutWindows();
  // No silver is claimed here; a client that timed out gets its place's reward in OnDestroy.
  Show(TimeOutWindow, true);
  StartRoutine(std::string(END_TIMER), EndTimerRoutine());
}

void RacingNormalManager::OnPlayerPropertiesUpdate(mp::Player& /*player*/, const mp::Properties& changed) {
  if (changed.contains(std::string(PlayerHelper::OUT_KEY))) OnOutChanged();
}

void RacingNormalManager::UpdateEndPlayersText() {
  std::string standings;
  for (std::size_t i = 0; i < endPlayers.size(); ++i) {
    standings += Localization::Format(texts::STANDINGS_ENTRY, {std::to_string(i + 1), endPlayers[i]});
  }
  if (engine::Text* text = EndPlayersText.Get()) text->SetLiteral(standings);
}

void RacingNormalManager::LeaveRoom() {
  leaving_ = true;
  mp::MultiplayerService& service = Network();
  // The networked ninja is destroyed while the client is still in the room, before LeaveRoom gives
  // that up.
  if (Ninja* own = ninja.Get()) service.Destroy(&own->gameObject());
  ninja = nullptr;
  // A finisher leaving an undecided race takes its individual place reward, in team races too.
  if (!IsGameEnd() && IsPlayerEnd()) ClaimSilver(rules::IndividualReward(initialPlayersCount, MyRank()));
  service.LeaveRoom();
  BackToLobby();
}

void RacingNormalManager::BackToLobby() { LoadSceneOnce(SceneNames::LOBBY); }

void RacingNormalManager::OnDestroy() {
  MultiGameManager::OnDestroy();
  if (IsDodge()) {
    if (IBackendManager* backend = Backend()) backend->DodgeSilverPenalty(Match());
    return;
  }
  // Reached after a time-out, for example: with two finishers, an unfinished client claims as
  // third. If LeaveRoom has already claimed, this one is dropped.
  if (!IsGameEnd() && !IsSpectator()) ClaimSilver(rules::IndividualReward(initialPlayersCount, MyRank()));
}

void RacingNormalManager::Register(engine::ComponentRegistry& registry) {
  registry.Register<RacingNormalManager>("RacingNormalManager");
}

}  // namespace game
