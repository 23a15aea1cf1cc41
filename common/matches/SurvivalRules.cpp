/*
 * Decides when a survival match ends and works out places and pay. The solo end check borrows the
 * race rules by converting the view to a RaceView, and solo pay reuses the race's silver table.
 * Solo places come from scaled deaths, which put eliminated players behind survivors; team results
 * compare the sides' death counts alone.
 */
#include "common/matches/SurvivalRules.h"

#include <algorithm>

namespace common::matches {
namespace {

RaceView AsRace(const SurvivalView& match) {
  // Filled by position, so the values must follow the field order of RaceView. Deaths are dropped,
  // as the race rules have no use for them.
  RaceView race{match.solo, match.initialPlayersCount, match.endPlayers, match.dodgePlayers, {}};
  for (const auto& player : match.players) race.players.push_back({player.nickname, player.team});
  return race;
}

}  // namespace

EndDecision CheckSurvivalEnd(const SurvivalView& match) {
  // Comes first so that an empty room is decided without a draw; the team check below would call
  // it one.
  if (match.players.empty()) return {true, false};
  if (match.solo) {
    if (match.initialPlayersCount == 1) return {false, false};
    if (match.players.size() > 1) return {match.initialPlayersCount - EndOrDodgePlayersCount(AsRace(match)) < 2, false};
    return {true, match.endPlayers.empty()};
  }
  const auto onTeam = [&](std::int32_t team) {
    return std::any_of(match.players.begin(), match.players.end(),
                       [&](const SurvivalPlayer& p) { return p.team == team; });
  };
  if (!onTeam(0) || !onTeam(1)) return {true, true};
  return {match.teamDeaths[0] >= TEAM_DEATH_LIMIT || match.teamDeaths[1] >= TEAM_DEATH_LIMIT, false};
}

std::int32_t ScaledDeath(const SurvivalView& match, const SurvivalPlayer& player) {
  const auto found = std::find(match.endPlayers.begin(), match.endPlayers.end(), player.nickname);
  if (found == match.endPlayers.end()) return player.deaths;
  // With A eliminated first and B second, both on 10 deaths, A scores 10 + 2 = 12 and B 10 + 1 =
  // 11.
  return player.deaths + static_cast<std::int32_t>(match.endPlayers.end() - found);
}

std::int32_t SharedPlaceSilver(int initialPlayersCount, int lowestRank, int tied) {
  if (tied < 1) return 0;
  std::int32_t sum = 0;
  // Of 4 starters, two tied with lowest rank 3 hold places 2 and 3: (75 + 50) / 2 = 62 each.
  for (int rank = lowestRank - tied + 1; rank <= lowestRank; ++rank) sum += IndividualReward(initialPlayersCount, rank);
  return sum / tied;
}

SurvivalPlace SoloSurvivalPlace(const SurvivalView& match, std::string_view nickname) {
  std::vector<std::int32_t> scaled;
  std::int32_t mine = 0;
  for (const auto& player : match.players) {
    scaled.push_back(ScaledDeath(match, player));
    if (player.nickname == nickname) mine = scaled.back();
  }
  std::stable_sort(scaled.begin(), scaled.end());
  const auto tied = static_cast<int>(std::count(scaled.begin(), scaled.end(), mine));
  // upper_bound needs the sorted order. For scaled deaths 2, 5, 5, 11 and `mine` 5 it stops at
  // index 3, the number of players at or ahead of this score, so the lowest rank is 3 with two
  // tied.
  const auto last = std::upper_bound(scaled.begin(), scaled.end(), mine);
  SurvivalPlace place;
  place.tied = std::max(tied, 1);
  place.lowestRank = static_cast<int>(last - scaled.begin());
  if (tied == 0) place.lowestRank += 1;  // not among the players: behind them all
  place.silver = SharedPlaceSilver(match.initialPlayersCount, place.lowestRank, place.tied);
  return place;
}

SideResult SurvivalSideResult(const std::array<std::int32_t, 2>& teamDeaths, std::int32_t team) {
  if (teamDeaths[0] == teamDeaths[1]) return SideResult::Draw;
  const std::int32_t winner = teamDeaths[0] < teamDeaths[1] ? 0 : 1;
  return team == winner ? SideResult::Win : SideResult::Loss;
}

std::int32_t EliminatedLeaverSilver(int position) {
  if (position < 0 || position >= static_cast<int>(INDIVIDUAL_SILVER_REWARD.size())) return 0;
  // The first eliminated holds the last place, so `position` equals starters minus rank, the index
  // IndividualReward uses: position 1 pays 50.
  return INDIVIDUAL_SILVER_REWARD[static_cast<std::size_t>(position)];
}

}  // namespace common::matches
