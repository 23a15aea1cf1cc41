/*
 * Turns the events of one match into settlements, each naming the seats that an event pays.
 * Finish, Leave and TimeOut work alike: they record the event, start an empty settlement for the
 * match, apply the end rules and return the settlement only if it pays someone. Settling a seat
 * marks it, and the settling paths test that mark, so a starter is paid at most once. The flags
 * decided_ and timedOut_ close the match to further payment while later events are still recorded.
 * The start line must open before a finish or a time-out can be accepted.
 */
#include "services/room/MatchRecord.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace roomserver {

namespace backend_api = common::backend_api;
namespace matches = common::matches;
using common::room_keys::MatchKind;

namespace {

// Two decimals, so 3.456 becomes "3.46"; snprintf cuts the text at 31 characters rather than
// overrun the buffer.
std::string FormatSeconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", seconds);
  return text;
}

// From `fromMs` to `toMs` in seconds, for log lines.
std::string Seconds(std::int64_t fromMs, std::int64_t toMs) {
  // The cast comes before the division to keep the fraction: 1500 ms gives "1.50", where integer
  // division would lose the half second.
  return FormatSeconds(static_cast<double>(toMs - fromMs) / 1000.0);
}

// Unlike Outcome, this leaves rank and tied at the settlement's own defaults.
backend_api::PlayerSettlement Ranked(backend_api::Outcome outcome, const std::string& opponentId) {
  backend_api::PlayerSettlement settlement;
  settlement.outcome = outcome;
  settlement.opponentId = opponentId;
  return settlement;
}

}  // namespace

// The result has no owner yet; Settle fills in playerId when it assigns the outcome to a seat.
backend_api::PlayerSettlement MatchRecord::Outcome(backend_api::Outcome outcome, std::int32_t rank, std::int32_t tied) {
  backend_api::PlayerSettlement settlement;
  settlement.outcome = outcome;
  settlement.rank = rank;
  settlement.tied = tied;
  return settlement;
}

// Builds on Outcome's defaults, so the rank stays 0 and tied 1, and the two head counts carry the
// result.
backend_api::PlayerSettlement MatchRecord::TeamWin(int winners, int losers) {
  backend_api::PlayerSettlement settlement = Outcome(backend_api::Outcome::TeamWin);
  settlement.winners = winners;
  settlement.losers = losers;
  return settlement;
}

backend_api::MatchKind MatchRecord::WireKind() const {
  switch (start_.kind) {
    case MatchKind::Racing:
      return backend_api::MatchKind::Racing;
    case MatchKind::Ranked:
      return backend_api::MatchKind::Ranked;
    case MatchKind::Survival:
      return backend_api::MatchKind::Survival;
  }
  // Reached only by a kind that no case above names; it then travels as Racing.
  return backend_api::MatchKind::Racing;
}

// The loop reads start_ because the parameter has been moved from. Seats are never removed, only
// marked as left, so seats_.size() remains the number of starters for the whole match.
MatchRecord::MatchRecord(Start start) : start_(std::move(start)) {
  for (const Player& player : start_.players) seats_.push_back({player});
}

// Null for a spectator or anyone else who was not a starter; a starter that left is still found.
// The pointer stays valid because seats_ does not grow after the constructor.
MatchRecord::Seat* MatchRecord::SeatOf(std::int32_t actor) {
  auto it =
      std::find_if(seats_.begin(), seats_.end(), [actor](const Seat& seat) { return seat.player.actor == actor; });
  return it != seats_.end() ? &*it : nullptr;
}

const MatchRecord::Seat* MatchRecord::SeatOf(std::int32_t actor) const {
  auto it =
      std::find_if(seats_.begin(), seats_.end(), [actor](const Seat& seat) { return seat.player.actor == actor; });
  return it != seats_.end() ? &*it : nullptr;
}

// Matches on the nickname and looks only at accepted finishes, so a refused announcement does not
// stop the player from announcing again.
bool MatchRecord::Finished(const std::string& nickname) const {
  return std::any_of(finishes_.begin(), finishes_.end(), [&](const Event& e) { return e.nickname == nickname; });
}

// The starting count includes those who left, while players holds only those still here. With 4
// starters of whom one left, initialPlayersCount is 4 and players has 3 entries. dodgePlayers
// takes every recorded leaver, spectators included.
matches::RaceView MatchRecord::View() const {
  matches::RaceView view;
  view.solo = !start_.team;
  view.initialPlayersCount = static_cast<int>(seats_.size());
  for (const Event& finish : finishes_) view.endPlayers.push_back(finish.nickname);
  for (const Event& leaver : leavers_) view.dodgePlayers.push_back(leaver.nickname);
  for (const Seat& seat : seats_) {
    if (!seat.left) view.players.push_back({seat.player.nickname, seat.player.team});
  }
  return view;
}

// Lists all the starters, departed ones too, whoever ends up being paid.
backend_api::MatchSettlement MatchRecord::NewSettlement() const {
  backend_api::MatchSettlement settlement;
  settlement.matchId = start_.matchId;
  settlement.kind = WireKind();
  for (const Player& player : start_.players)
    settlement.players.push_back({player.accountId, player.nickname, player.team});
  return settlement;
}

// Does not test the settled flag itself: a caller must have done so, or the player would be paid
// twice.
void MatchRecord::Settle(Seat& seat, backend_api::PlayerSettlement outcome, backend_api::MatchSettlement& settlement) {
  seat.settled = true;
  outcome.playerId = seat.player.accountId;
  settlement.settlements.push_back(std::move(outcome));
}

// Judges by the payments alone, since the roster of players is filled in even when nobody is paid.
std::optional<backend_api::MatchSettlement> MatchRecord::Nonempty(backend_api::MatchSettlement settlement) {
  if (settlement.settlements.empty()) return std::nullopt;
  return settlement;
}

void MatchRecord::OpenStartLine(std::int64_t nowMs) {
  if (!startLineMs_) startLineMs_ = nowMs;
}

MatchRecord::Verdict MatchRecord::Finish(std::int32_t actor, const std::string& nickname, std::int64_t nowMs) {
  if (IsSurvival()) return {};
  // Every refusal names who, when and on which map.
  const std::string where = " in match " + start_.matchId + " on " + start_.mapKey;
  // Before the start line opens there is no race time to quote, so the text counts from the
  // scene's load instead.
  const std::string when = startLineMs_ ? Seconds(*startLineMs_, nowMs) + " s after the start"
                                        : Seconds(start_.beganMs, nowMs) + " s after the scene loaded";
  const auto refuse = [&](std::string why) {
    refusedFinishes_.push_back({nickname, nowMs});
    return Verdict{std::move(why), std::nullopt};
  };
  const std::string who = "OnPlayerEnd of '" + nickname + "'";
  if (SeatOf(actor) == nullptr) return refuse(who + ", who is not a player, " + when + where);
  if (Finished(nickname)) return refuse(who + ", who has finished already, " + when + where);
  // This test must stay ahead of the next line, which dereferences startLineMs_.
  if (!startLineMs_) return refuse(who + " before the start line opened, " + when + where);
  const double after = static_cast<double>(nowMs - *startLineMs_) / 1000.0;
  // Exactly the minimum is accepted. With a minimum of 30 s and the line opened at 10000, a finish
  // at 39990 (29.99 s) is refused and one at 40000 passes.
  if (start_.minimumSeconds && after < *start_.minimumSeconds) {
    return refuse(who + " " + when + where + ", sooner than the map's minimum of " +
                  FormatSeconds(*start_.minimumSeconds) + " s");
  }
  // Recorded before the end check, because View and SettleRankedEnd both read finishes_, the
  // latter taking its first entry as the winner.
  finishes_.push_back({nickname, nowMs});
  backend_api::MatchSettlement settlement = NewSettlement();
  // A finish after the decision or the time-out is still recorded and relayed, but settles
  // nothing.
  if (!decided_ && !timedOut_) {
    if (start_.kind == MatchKind::Ranked) {
      decided_ = true;  // the first finish decides a ranked race
      SettleRankedEnd(settlement);
    } else if (const matches::EndDecision end = matches::CheckRacingEnd(View()); end.ended) {
      decided_ = true;
      draw_ = end.draw;
      SettleRacingEnd(end.draw, settlement);
    }
  }
  return {{}, Nonempty(std::move(settlement))};
}

std::optional<backend_api::MatchSettlement> MatchRecord::Leave(std::int32_t actor, const std::string& nickname,
                                                               std::int64_t nowMs) {
  leavers_.push_back({nickname, nowMs});
  backend_api::MatchSettlement settlement = NewSettlement();
  // Taken before anything below can decide the match, so it tells whether the match was already
  // over when the member left.
  const bool concluded = decided_ || timedOut_;
  Seat* seat = SeatOf(actor);
  if (seat != nullptr && !seat->left) {
    // The leaver's own moment comes first, as on its own client, which has not seen itself go.
    if (!seat->settled && !concluded && IsSurvival()) {
      SettleSurvivalLeaver(*seat, settlement);
    } else if (!seat->settled && !concluded) {
      const bool finished = Finished(nickname);
      if (matches::IsDodge(false, static_cast<int>(seats_.size()), false, !start_.team, finished)) {
        Settle(*seat, Outcome(backend_api::Outcome::Deserted), settlement);
      } else if (finished) {
        // A finisher who leaves early is paid at once by the order of finishes. A leaver who
        // neither deserted nor finished stays unsettled here and can still be settled by the end
        // check below.
        Settle(*seat, Outcome(backend_api::Outcome::Place, matches::MyRank(View().endPlayers, nickname)), settlement);
      }
    }
    // Must be set before the end checks, since the views they use drop the seats that have left.
    seat->left = true;
  }
  if (concluded) return Nonempty(std::move(settlement));
  if (IsSurvival()) {
    CheckSurvival(settlement);
  } else if (start_.kind == MatchKind::Ranked) {
    // A ranked opponent gone before the decision leaves the other nothing to win or lose.
    if (seat != nullptr) {
      // The loop also covers the leaver if it is still unsettled. decided_ stays false, but a
      // later finish finds these seats settled and SettleRankedEnd pays nobody.
      for (Seat& other : seats_) {
        if (!other.settled) Settle(other, Outcome(backend_api::Outcome::Nothing), settlement);
      }
    }
  } else if (const matches::EndDecision end = matches::CheckRacingEnd(View()); end.ended) {
    decided_ = true;
    draw_ = end.draw;
    SettleRacingEnd(end.draw, settlement);
  }
  return Nonempty(std::move(settlement));
}

MatchRecord::Verdict MatchRecord::TimeOut(std::int64_t nowMs) {
  // A repeated time-out, or one after the decision, is relayed without effect.
  if (decided_ || timedOut_) return {};
  const std::string where = " in match " + start_.matchId + " on " + start_.mapKey;
  if (!startLineMs_) return {"TimeOut before the start line opened" + where, std::nullopt};
  // Widened to 64 bits before multiplying, so a long clock cannot overflow. For a clock of 180 s,
  // 179999 ms is refused and 180000 ms accepted.
  if (nowMs - *startLineMs_ < static_cast<std::int64_t>(start_.playSeconds) * 1000) {
    return {"TimeOut " + Seconds(*startLineMs_, nowMs) + " s after the start" + where + ", sooner than the clock's " +
                std::to_string(start_.playSeconds) + " s",
            std::nullopt};
  }
  timedOut_ = true;
  backend_api::MatchSettlement settlement = NewSettlement();
  if (IsSurvival()) {
    decided_ = true;  // survival has no time-out window: the clock's end is the end
    SettleSurvivalEnd(false, settlement);
    return {{}, Nonempty(std::move(settlement))};
  }
  const std::vector<std::string> endPlayers = View().endPlayers;
  for (Seat& seat : seats_) {
    if (seat.settled) continue;
    if (start_.kind == MatchKind::Ranked) {
      Settle(seat, Outcome(backend_api::Outcome::Nothing), settlement);
    } else {
      // A team race that times out is settled by individual place too, not by side.
      Settle(seat, Outcome(backend_api::Outcome::Place, matches::MyRank(endPlayers, seat.player.nickname)), settlement);
    }
  }
  return {{}, Nonempty(std::move(settlement))};
}

void MatchRecord::SettleRacingEnd(bool draw, backend_api::MatchSettlement& settlement) {
  const matches::RaceView view = View();
  // An empty result from DecideTeams is treated as a draw below. That branch takes every team room
  // without a result, so teams holds a value wherever it is dereferenced.
  const std::optional<matches::TeamResult> teams = start_.team && !draw ? matches::DecideTeams(view) : std::nullopt;
  for (Seat& seat : seats_) {
    if (seat.settled) continue;
    if (draw || (start_.team && !teams)) {
      Settle(seat, Outcome(backend_api::Outcome::Draw), settlement);
    } else if (!start_.team) {
      Settle(seat, Outcome(backend_api::Outcome::Place, matches::MyRank(view.endPlayers, seat.player.nickname)),
             settlement);
    } else if (seat.player.team == teams->winningTeam) {
      Settle(seat, TeamWin(teams->winners, teams->losers), settlement);
    } else {
      Settle(seat, Outcome(backend_api::Outcome::TeamLoss), settlement);
    }
  }
}

// Needs at least one finish recorded. It pairs the first finisher with the first seat of another
// nickname and settles only those two, or neither if one is absent, gone or already settled.
void MatchRecord::SettleRankedEnd(backend_api::MatchSettlement& settlement) {
  const std::string& winnerName = finishes_.front().nickname;
  auto winner =
      std::find_if(seats_.begin(), seats_.end(), [&](const Seat& s) { return s.player.nickname == winnerName; });
  auto opponent =
      std::find_if(seats_.begin(), seats_.end(), [&](const Seat& s) { return s.player.nickname != winnerName; });
  if (winner == seats_.end() || opponent == seats_.end()) return;
  if (winner->left || opponent->left || winner->settled || opponent->settled) return;
  const std::string winnerId = winner->player.accountId;
  const std::string opponentId = opponent->player.accountId;
  // Walking the seats puts the two entries in seat order rather than winner first.
  for (Seat& seat : seats_) {
    if (&seat == &*winner) Settle(seat, Ranked(backend_api::Outcome::RankedWin, opponentId), settlement);
    if (&seat == &*opponent) {
      Settle(seat, Ranked(backend_api::Outcome::RankedLoss, winnerId), settlement);
    }
  }
}

backend_api::MatchRecord MatchRecord::Record(std::int64_t endMs) const {
  // With the line opened at 10000, a departure at 7500 is written as -2.5. If it never opened and
  // the match ended at 20000, a departure at 15000 becomes -5.0.
  const std::int64_t zeroMs = startLineMs_.value_or(endMs);
  const auto events = [zeroMs](const std::vector<Event>& list) {
    std::vector<backend_api::MatchEvent> out;
    for (const Event& e : list) out.push_back({e.nickname, static_cast<double>(e.atMs - zeroMs) / 1000.0});
    return out;
  };
  backend_api::MatchRecord record;
  record.matchId = start_.matchId;
  record.room = start_.room;
  record.kind = WireKind();
  record.team = start_.team;
  record.map = start_.map;
  for (const Player& player : start_.players)
    record.players.push_back({player.accountId, player.nickname, player.team});
  record.finishes = events(finishes_);
  record.leavers = events(leavers_);
  record.refusedFinishes = events(refusedFinishes_);
  if (IsSurvival()) {
    for (const Seat& seat : seats_) record.deaths.push_back({seat.player.nickname, seat.deaths});
    record.eliminations = events(eliminations_);
  }
  record.timedOut = timedOut_;
  record.decided = decided_;
  record.draw = draw_;
  return record;
}

}  // namespace roomserver
