// MatchRecord: the survival match. Deaths and eliminations arrive as the players' "death" and
// "end" writes; the end is decided by CheckSurvivalEnd after each of them and each departure,
// and the players are settled by shared place (solo) or side (team), as their clients pay.

#include <algorithm>

#include "services/room/MatchRecord.h"

namespace roomserver {

namespace backend_api = common::backend_api;
namespace matches = common::matches;

// Here endPlayers holds the eliminated in order of elimination, where a race's view holds the
// finishers. The side totals are copied from teamDeaths_ and not summed from the players, because
// a departed player's deaths still count for the side although the player is no longer listed.
matches::SurvivalView MatchRecord::SurvivalNow() const {
  matches::SurvivalView view;
  view.solo = !start_.team;
  view.initialPlayersCount = static_cast<int>(seats_.size());
  for (const Event& elimination : eliminations_) view.endPlayers.push_back(elimination.nickname);
  for (const Event& leaver : leavers_) view.dodgePlayers.push_back(leaver.nickname);
  for (const Seat& seat : seats_) {
    if (!seat.left) view.players.push_back({seat.player.nickname, seat.player.team, seat.deaths});
  }
  view.teamDeaths = teamDeaths_;
  return view;
}

// A time-out ends play as well, even where the match was not decided.
bool MatchRecord::InPlay() const { return startLineMs_ && !decided_ && !timedOut_; }

std::string MatchRecord::DeathRefusal(std::int32_t actor, const std::string& nickname, std::int32_t held,
                                      std::int32_t count) const {
  const std::string what = "\"death\" of '" + nickname + "' from " + std::to_string(held) + " to " +
                           std::to_string(count) + " in match " + start_.matchId;
  // A reset is judged before the seat test, so a spectator's reset outside play is accepted too;
  // Death then ignores it.
  if (count == 0) {
    if (held == 0 || !InPlay()) return {};
    return what + ": a reset during play";
  }
  // From 2 only 3 is accepted, so a repeated 2, a jump to 4 or a step back to 1 is refused. Death
  // relies on this, as it adds one to the side's total per call whatever the count.
  if (count != held + 1) return what + ": a death adds 1";
  if (SeatOf(actor) == nullptr) return what + ": not a player of the match";
  return {};
}

std::string MatchRecord::EndRefusal(std::int32_t actor, const std::string& nickname, bool eliminated,
                                    std::int32_t deaths) const {
  const std::string what = "\"end\" " + std::string(eliminated ? "true" : "false") + " of '" + nickname + "' with " +
                           std::to_string(deaths) + " deaths in match " + start_.matchId;
  const bool gone =
      std::any_of(eliminations_.begin(), eliminations_.end(), [&](const Event& e) { return e.nickname == nickname; });
  if (!eliminated) {
    // Writing false is harmless for a player who was not eliminated, so it is refused only where
    // it would undo an elimination in play.
    if (!InPlay() || !gone) return {};
    return what + ": an elimination stands during play";
  }
  if (start_.team) return what + ": nobody is eliminated in a team room";
  if (SeatOf(actor) == nullptr) return what + ": not a player of the match";
  // Counts starters, not those still present, so the last one left of a larger match can still be
  // eliminated.
  if (seats_.size() < 2) return what + ": a lone starter is never eliminated";
  if (gone) return what + ": eliminated already";
  if (deaths < matches::ELIMINATION_DEATHS) {
    return what + ": the " + std::to_string(matches::ELIMINATION_DEATHS) + "th death eliminates";
  }
  return {};
}

std::optional<backend_api::MatchSettlement> MatchRecord::Death(std::int32_t actor, std::int32_t count) {
  Seat* seat = SeatOf(actor);
  if (seat == nullptr) return std::nullopt;  // a spectator's reset
  // Each death counts once for its side; a reset (at the scene's start or close) counts
  // nothing and leaves the match's count as it was.
  const std::int32_t team = seat->player.team;
  if (count > 0) {
    seat->deaths = count;
    // The range test keeps the index within the two totals. The team flag is needed as well,
    // because in a solo room the team number is a nickname hash that could happen to be 0 or 1.
    if (start_.team && (team == 0 || team == 1)) ++teamDeaths_[static_cast<std::size_t>(team)];
  }
  backend_api::MatchSettlement settlement = NewSettlement();
  CheckSurvival(settlement);
  return Nonempty(std::move(settlement));
}

// Does not look for an earlier elimination; EndRefusal must have accepted the write first, or the
// player would be listed twice and shift the places of those after.
std::optional<backend_api::MatchSettlement> MatchRecord::Eliminate(std::int32_t actor, std::int64_t nowMs) {
  Seat* seat = SeatOf(actor);
  if (seat == nullptr) return std::nullopt;
  // Recorded before the check, which sees eliminations only through this list.
  eliminations_.push_back({seat->player.nickname, nowMs});
  backend_api::MatchSettlement settlement = NewSettlement();
  CheckSurvival(settlement);
  return Nonempty(std::move(settlement));
}

// Leave calls this only for an unsettled seat in an undecided match. A leaver who neither deserted
// nor was eliminated stays unsettled and falls to the end check that follows.
void MatchRecord::SettleSurvivalLeaver(Seat& seat, backend_api::MatchSettlement& settlement) {
  const auto found = std::find_if(eliminations_.begin(), eliminations_.end(),
                                  [&](const Event& e) { return e.nickname == seat.player.nickname; });
  const bool eliminated = found != eliminations_.end();
  const int starters = static_cast<int>(seats_.size());
  if (matches::IsDodge(false, starters, false, !start_.team, eliminated)) {
    Settle(seat, Outcome(backend_api::Outcome::Deserted), settlement);
  } else if (eliminated) {
    // The place his elimination gave him, which pays EliminatedLeaverSilver(position).
    const auto position = static_cast<std::int32_t>(found - eliminations_.begin());
    // The earlier the elimination, the worse the place: of 4 starters, the first out (position 0)
    // gets rank 4 and the third (position 2) gets rank 2.
    Settle(seat, Outcome(backend_api::Outcome::Place, starters - position), settlement);
  }
}

// Adds to the caller's settlement, so a leaver's own payment and those of the end it causes go out
// together. The first line makes it harmless to call after every change.
void MatchRecord::CheckSurvival(backend_api::MatchSettlement& settlement) {
  if (decided_ || timedOut_) return;
  const matches::EndDecision end = matches::CheckSurvivalEnd(SurvivalNow());
  if (!end.ended) return;
  decided_ = true;
  draw_ = end.draw;
  SettleSurvivalEnd(end.draw, settlement);
}

void MatchRecord::SettleSurvivalEnd(bool draw, backend_api::MatchSettlement& settlement) {
  // One snapshot serves the whole loop, since settling changes nothing the view contains. The loop
  // itself also visits seats that have left but are not yet settled.
  const matches::SurvivalView view = SurvivalNow();
  for (Seat& seat : seats_) {
    if (seat.settled) continue;
    if (draw) {
      Settle(seat, Outcome(backend_api::Outcome::Draw), settlement);
    } else if (!start_.team) {
      const matches::SurvivalPlace place = matches::SoloSurvivalPlace(view, seat.player.nickname);
      Settle(seat, Outcome(backend_api::Outcome::Place, place.lowestRank, place.tied), settlement);
    } else {
      switch (matches::SurvivalSideResult(teamDeaths_, seat.player.team)) {
        case matches::SideResult::Win: {
          // Both head counts cover only players still present: with 5 left in the room, 3 of them
          // on the winning side, winners is 3 and losers is 2.
          const auto winners = static_cast<int>(std::count_if(
              view.players.begin(), view.players.end(), [&](const auto& p) { return p.team == seat.player.team; }));
          Settle(seat, TeamWin(winners, static_cast<int>(view.players.size()) - winners), settlement);
          break;
        }
        case matches::SideResult::Loss:
          Settle(seat, Outcome(backend_api::Outcome::TeamLoss), settlement);
          break;
        // Reached when the end check called no draw, or the clock ran out, yet the sides come out
        // level; it has an outcome of its own, apart from Draw above.
        case matches::SideResult::Draw:
          Settle(seat, Outcome(backend_api::Outcome::TeamDraw), settlement);
          break;
      }
    }
  }
}

}  // namespace roomserver
