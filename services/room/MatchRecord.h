#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/backend_api/MatchSettlement.h"
#include "common/matches/RaceRules.h"
#include "common/matches/SurvivalRules.h"
#include "common/room_keys/RoomKeys.h"

namespace roomserver {

// One match of a room, from the load of its scene to its end, as the server saw it: the
// players fixed at the start, the start line's opening, the finishes it relayed in its order
// (survival: the players' deaths and eliminations), every member that left, the finishes it
// refused, the time-out. From these it decides the end by the same rules the clients run on
// the same announcements (common/matches) and fixes each player's settlement once. It knows
// nothing of connections; the room server feeds it. Times are the server clock's
// milliseconds. The survival half lives in MatchSurvival.cpp.
class MatchRecord {
 public:
  struct Player {
    std::int32_t actor = 0;
    std::string accountId;  // from the member's room ticket
    std::string nickname;
    std::int32_t team = 0;  // the "team" property in team rooms, the nickname hash in solo rooms
  };
  struct Start {
    std::string matchId;
    std::string room;
    common::room_keys::MatchKind kind = common::room_keys::MatchKind::Racing;
    bool team = false;
    std::int32_t map = 0;
    std::string mapKey;                    // "Racing/3": how finish times and log lines name the map
    std::optional<double> minimumSeconds;  // the map's shortest possible race; none: no minimum
    std::int32_t playSeconds = 0;          // the play clock's length
    std::vector<Player> players;           // the members playing at the start, ascending actor
    std::int64_t beganMs = 0;              // the scene's load
  };
  struct Verdict {
    std::string refusal;  // why the announcement is not relayed; empty when it is
    std::optional<common::backend_api::MatchSettlement> settlement;
  };

  explicit MatchRecord(Start start);

  const std::string& Id() const { return start_.matchId; }
  bool IsSurvival() const { return start_.kind == common::room_keys::MatchKind::Survival; }

  // The master's start countdown reached 0: the start line is open. Only the first counts (a
  // new master announces the last value again).
  void OpenStartLine(std::int64_t nowMs);
  // `actor` announces it reached the goal. Refused, unrelayed, when it is not a player of the
  // match, has finished already, or the start line is closed or opened less than the map's
  // minimum ago; otherwise recorded in order, with what the finish settles. Survival has no
  // finishes: the call is relayed unrecorded.
  Verdict Finish(std::int32_t actor, const std::string& nickname, std::int64_t nowMs);
  // A member left the room (a spectator too): what the departure settles.
  std::optional<common::backend_api::MatchSettlement> Leave(std::int32_t actor, const std::string& nickname,
                                                            std::int64_t nowMs);
  // Survival: why `actor` may not write its "death" `count` over the `held` one (empty: it
  // may). A death adds 1; a reset to 0 only outside play (before the start line opened or
  // after the decision), unless nothing is held.
  std::string DeathRefusal(std::int32_t actor, const std::string& nickname, std::int32_t held,
                           std::int32_t count) const;
  // Survival: why `actor` may not write its "end" `eliminated` with `deaths` held (empty: it
  // may). True only once, in a solo match of more than one starter, at ELIMINATION_DEATHS or
  // more; false for an eliminated player only outside play.
  std::string EndRefusal(std::int32_t actor, const std::string& nickname, bool eliminated, std::int32_t deaths) const;
  // Survival: the accepted "death" of `actor` is now `count`, or `actor` is eliminated: what
  // the change settles (each is followed by the end check the clients run).
  std::optional<common::backend_api::MatchSettlement> Death(std::int32_t actor, std::int32_t count);
  std::optional<common::backend_api::MatchSettlement> Eliminate(std::int32_t actor, std::int64_t nowMs);

  // The master says the clock ran out: what is still unsettled, if the match was not decided.
  // In survival the clock's end decides the match.
  // Refused, unrelayed, before the start line opened or sooner than the play clock's length
  // after it (the clock runs a second longer than its length, and a new master repeats a
  // second), so a master cannot end a race early to pay the players still running.
  Verdict TimeOut(std::int64_t nowMs);

  // Everything recorded, for the match's end at `endMs`. Event times count from the start
  // line's opening, negative before it; when it never opened, back from `endMs`.
  common::backend_api::MatchRecord Record(std::int64_t endMs) const;

 private:
  struct Seat {
    Player player;
    bool left = false;
    bool settled = false;
    std::int32_t deaths = 0;  // survival: the last "death" accepted
  };
  struct Event {
    std::string nickname;
    std::int64_t atMs = 0;
  };

  static common::backend_api::PlayerSettlement Outcome(common::backend_api::Outcome outcome, std::int32_t rank = 0,
                                                       std::int32_t tied = 1);
  static common::backend_api::PlayerSettlement TeamWin(int winners, int losers);
  common::backend_api::MatchKind WireKind() const;
  Seat* SeatOf(std::int32_t actor);
  const Seat* SeatOf(std::int32_t actor) const;
  bool Finished(const std::string& nickname) const;
  common::matches::RaceView View() const;
  common::backend_api::MatchSettlement NewSettlement() const;
  // Fixes `seat`'s outcome in `settlement`.
  void Settle(Seat& seat, common::backend_api::PlayerSettlement outcome,
              common::backend_api::MatchSettlement& settlement);
  // A race's end, once CheckRacingEnd holds: every unsettled player by place, side or draw.
  void SettleRacingEnd(bool draw, common::backend_api::MatchSettlement& settlement);
  // The ranked rule at the first finish: the winner and the other player, both still here.
  void SettleRankedEnd(common::backend_api::MatchSettlement& settlement);
  static std::optional<common::backend_api::MatchSettlement> Nonempty(common::backend_api::MatchSettlement settlement);

  // Survival (MatchSurvival.cpp).
  common::matches::SurvivalView SurvivalNow() const;
  bool InPlay() const;  // the start line is open and the match undecided
  // The leaver's own settlement at its departure: a desertion, or an eliminated player's place.
  void SettleSurvivalLeaver(Seat& seat, common::backend_api::MatchSettlement& settlement);
  // Decides the match when CheckSurvivalEnd holds, settling everyone still unsettled.
  void CheckSurvival(common::backend_api::MatchSettlement& settlement);
  // Every unsettled player by shared place, side or draw.
  void SettleSurvivalEnd(bool draw, common::backend_api::MatchSettlement& settlement);

  Start start_;
  std::vector<Seat> seats_;
  std::optional<std::int64_t> startLineMs_;
  std::vector<Event> finishes_;
  std::vector<Event> leavers_;
  std::vector<Event> refusedFinishes_;
  std::vector<Event> eliminations_;               // survival, in order
  std::array<std::int32_t, 2> teamDeaths_{0, 0};  // survival team rooms: red (0), blue (1)
  bool decided_ = false;
  bool draw_ = false;
  bool timedOut_ = false;
};

}  // namespace roomserver
