/*
 * Decides when a race ends, which side won and what a place or a side pays. The functions keep no
 * state: they read a RaceView snapshot or plain numbers, so equal input gives an equal answer. The
 * end check rests on who finished, who left and who is still in the room, the pay on the finishing
 * order.
 */
#include "common/matches/RaceRules.h"

#include <algorithm>
#include <set>

namespace common::matches {

int EndOrDodgePlayersCount(const RaceView& race) {
  // A set, because a player who finishes and then leaves is in both lists and must count once. Its
  // views borrow the strings of `race`.
  std::set<std::string_view> names(race.endPlayers.begin(), race.endPlayers.end());
  names.insert(race.dodgePlayers.begin(), race.dodgePlayers.end());
  return static_cast<int>(names.size());
}

EndDecision CheckRacingEnd(const RaceView& race) {
  if (race.solo) {
    if (race.players.size() == 1) return {true, true};
    // With 4 starters, two finished and another gone, 4 - 3 = 1 is left, so the race is decided.
    return {race.initialPlayersCount - EndOrDodgePlayersCount(race) < 2, false};
  }
  const auto onTeam = [&](std::int32_t team) {
    return std::any_of(race.players.begin(), race.players.end(), [&](const RacePlayer& p) { return p.team == team; });
  };
  if (!onTeam(0) || !onTeam(1)) return {true, true};
  return {!race.endPlayers.empty(), false};
}

int MyRank(const std::vector<std::string>& endPlayers, std::string_view nickname) {
  const auto found = std::find(endPlayers.begin(), endPlayers.end(), nickname);
  return static_cast<int>(found - endPlayers.begin()) + 1;
}

std::int32_t IndividualReward(int initialPlayersCount, int rank) {
  // Of 2 starters, rank 1 gives index 1 (50 silver) and rank 2 index 0 (nothing); a rank beyond
  // the starters goes negative.
  const int index = initialPlayersCount - rank;
  if (index < 0 || index >= static_cast<int>(INDIVIDUAL_SILVER_REWARD.size())) return 0;
  return INDIVIDUAL_SILVER_REWARD[static_cast<std::size_t>(index)];
}

std::optional<TeamResult> DecideTeams(const RaceView& race) {
  if (race.endPlayers.empty()) return std::nullopt;
  const auto first = std::find_if(race.players.begin(), race.players.end(),
                                  [&](const RacePlayer& p) { return p.nickname == race.endPlayers.front(); });
  if (first == race.players.end()) return std::nullopt;
  TeamResult result{first->team, 0, 0};
  // The conditional yields the counter itself, so += changes `result`. The first finisher is
  // counted too, so `winners` is at least 1.
  for (const auto& player : race.players) (player.team == result.winningTeam ? result.winners : result.losers) += 1;
  return result;
}

std::int32_t TeamReward(int winners, int losers) { return winners < losers ? TEAM_MINORITY_SILVER : TEAM_SILVER; }

bool IsDodge(bool spectator, int initialPlayersCount, bool decidedOrTimedOut, bool solo, bool finished) {
  if (spectator || initialPlayersCount <= 1 || decidedOrTimedOut) return false;
  return !solo || !finished;
}

}  // namespace common::matches
