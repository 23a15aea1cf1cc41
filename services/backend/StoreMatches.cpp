// Store: matches. The room server settles each player's outcome; the store pays it by the
// rules of common/matches, once per match and player, and checks the players' claims against it.
#include <algorithm>
#include <map>
#include <set>

#include "common/matches/RaceRules.h"
#include "common/matches/Rating.h"
#include "common/matches/SurvivalRules.h"
#include "services/backend/ServerLog.h"
#include "services/backend/ServiceError.h"
#include "services/backend/Store.h"

namespace services::backend {
namespace {

namespace api = common::backend_api;
namespace rules = common::matches;
using api::MatchKind;
using api::Outcome;
using api::PlayerSettlement;

// Turns match outcomes into silver and rating changes, and later checks what players say about
// them. SettleMatch validates the whole request, then in one write transaction fixes the match
// row, locks the accounts, computes each payment and stores it in match_settlements. The other
// paths build on that row: a repeated settlement is recognised by it, ClaimMatch compares a claim
// with it, and RecentMatches lists it. A claim may come before its settlement, so ClaimMatch waits
// on settled_, which SettleMatch notifies after its transaction. RecordMatch pays nothing and
// shares just the matches row with the settlements.
constexpr const char* SILVER = "SV";
// Held in 64 bits so that the room left above a balance is computed without 32-bit overflow.
constexpr std::int64_t BALANCE_MAX = INT32_MAX;
constexpr std::size_t MAX_MATCH_ID_BYTES = 128;
constexpr std::size_t MAX_PLAYERS = 16;
// A waiting claim looks in the database at least this often, so it also finds a settlement
// that another server process on the same database committed.
constexpr std::chrono::milliseconds CLAIM_POLL{250};

// Deserted and Nothing pass for each kind of match; the paired win and loss pass for ranked
// matches alone. A new Outcome needs a case here and in SilverOf, otherwise the final return
// refuses it.
bool Allowed(MatchKind kind, Outcome outcome) {
  switch (outcome) {
    case Outcome::Place:
    case Outcome::TeamWin:
    case Outcome::TeamLoss:
    case Outcome::Draw:
      return kind == MatchKind::Racing || kind == MatchKind::Survival;
    case Outcome::TeamDraw:
      return kind == MatchKind::Survival;
    case Outcome::RankedWin:
    case Outcome::RankedLoss:
      return kind == MatchKind::Ranked;
    case Outcome::Deserted:
    case Outcome::Nothing:
      return true;
  }
  return false;
}

bool IsRankedResult(Outcome outcome) { return outcome == Outcome::RankedWin || outcome == Outcome::RankedLoss; }

[[noreturn]] void Refuse(const std::string& matchId, const std::string& what) {
  throw ServiceError(ErrorKind::InvalidRequest, "match " + matchId + ": " + what);
}

void CheckMatchId(const std::string& matchId) {
  if (matchId.empty() || matchId.size() > MAX_MATCH_ID_BYTES) {
    throw ServiceError(ErrorKind::InvalidRequest, "a match id has 1 to 128 bytes");
  }
}

// The set catches repeats, since insert reports false for an id it already holds. Repeats must be
// refused because the size of this list becomes the player count that EnsureMatch stores and that
// place rewards are computed from.
void CheckPlayers(const std::string& matchId, const std::vector<api::MatchPlayer>& players) {
  if (players.empty() || players.size() > MAX_PLAYERS) Refuse(matchId, "a match has 1 to 16 players");
  std::set<std::string> ids;
  for (const api::MatchPlayer& player : players) {
    if (player.playerId.empty() || !ids.insert(player.playerId).second) {
      Refuse(matchId, "player \"" + player.playerId + "\" is empty or listed twice");
    }
  }
}

// Runs before a transaction is opened, so a refused request has touched no rows. The first loop
// judges each settlement alone and fills `settled`; the second needs that map complete, because an
// opponent may stand later in the list. An empty settlement list passes, and SettleMatch then just
// creates or checks the match row.
void Validate(const MatchSettlement& match) {
  CheckMatchId(match.matchId);
  CheckPlayers(match.matchId, match.players);
  const auto count = static_cast<std::int32_t>(match.players.size());
  // The pointers refer into match.settlements, which stays unchanged for the whole call.
  std::map<std::string, const PlayerSettlement*> settled;
  for (const PlayerSettlement& s : match.settlements) {
    const bool player = std::any_of(match.players.begin(), match.players.end(),
                                    [&](const api::MatchPlayer& p) { return p.playerId == s.playerId; });
    if (!player) Refuse(match.matchId, s.playerId + " is not a player of the match");
    if (!settled.emplace(s.playerId, &s).second) Refuse(match.matchId, s.playerId + " is settled twice in one call");
    if (!Allowed(match.kind, s.outcome)) {
      Refuse(match.matchId, std::string(api::OutcomeName(s.outcome)) + " is no outcome of a " +
                                std::string(api::KindName(match.kind)) + " match");
    }
    if (s.outcome == Outcome::Place && (s.rank < 1 || s.rank > count)) {
      Refuse(match.matchId, "place " + std::to_string(s.rank) + " among " + std::to_string(count) + " players");
    }
    // Tied players hold the places rank − tied + 1 … rank; only survival shares places.
    const bool shares = s.outcome == Outcome::Place && match.kind == MatchKind::Survival;
    // Every settlement other than a survival place must carry tied == 1. Rank 4 with tied 3 covers
    // places 2, 3 and 4 and is accepted; rank 2 with tied 3 would begin at place 0 and is refused.
    if (s.tied != 1 && (!shares || s.tied < 1 || s.tied > s.rank)) {
      Refuse(match.matchId, std::to_string(s.tied) + " players tied for place " + std::to_string(s.rank) + " in a " +
                                std::string(api::KindName(match.kind)) + " match");
    }
    if (s.outcome == Outcome::TeamWin && (s.winners < 1 || s.losers < 0 || s.winners + s.losers > count)) {
      Refuse(match.matchId, "a team win of " + std::to_string(s.winners) + " against " + std::to_string(s.losers) +
                                " among " + std::to_string(count) + " players");
    }
  }
  // The pair's ratings are computed together from the stored pair, so both come in one call.
  for (const PlayerSettlement& s : match.settlements) {
    if (!IsRankedResult(s.outcome)) continue;
    const auto other = settled.find(s.opponentId);
    const Outcome counterpart = s.outcome == Outcome::RankedWin ? Outcome::RankedLoss : Outcome::RankedWin;
    // If A is a RankedWin naming B, then B must be a RankedLoss naming A in the same list.
    // SettleMatch depends on this: it loads ratings for the settled players only and then looks up
    // ratings[s.opponentId], which would yield 0 for an opponent who was not loaded.
    if (s.opponentId == s.playerId || other == settled.end() || other->second->outcome != counterpart ||
        other->second->opponentId != s.playerId) {
      Refuse(match.matchId, "a ranked result settles both players in one call, each naming the other");
    }
  }
}

// Any text but the names of Ranked and Survival reads as Racing. A further kind has to join this
// list to come back from the matches table as itself.
MatchKind KindFromName(const std::string& name) {
  for (const MatchKind kind : {MatchKind::Ranked, MatchKind::Survival}) {
    if (name == api::KindName(kind)) return kind;
  }
  return MatchKind::Racing;
}

// The silver `s` pays in a match of `kind` that began with `playersAtStart` players (before
// the floor at a zero balance); the rating outcomes are paid by the caller.
std::int64_t SilverOf(MatchKind kind, const PlayerSettlement& s, std::int64_t playersAtStart) {
  const bool survival = kind == MatchKind::Survival;
  switch (s.outcome) {
    case Outcome::Place:
      return survival ? rules::SharedPlaceSilver(static_cast<int>(playersAtStart), s.rank, s.tied)
                      : rules::IndividualReward(static_cast<int>(playersAtStart), s.rank);
    case Outcome::TeamWin:
      return survival ? rules::SURVIVAL_TEAM_SILVER : rules::TeamReward(s.winners, s.losers);
    case Outcome::TeamDraw:
      return rules::SURVIVAL_TEAM_SILVER;
    case Outcome::Deserted:
      // The penalty is returned as a negative amount, and PayMatchSilver limits it to what the
      // account holds.
      return -(kind == MatchKind::Ranked ? rules::RANKED_DODGE_SILVER_PENALTY : rules::DODGE_SILVER_PENALTY);
    case Outcome::RankedWin:
      return rules::RANKED_WIN_SILVER;
    case Outcome::RankedLoss:
    case Outcome::TeamLoss:
    case Outcome::Draw:
    case Outcome::Nothing:
      return 0;
  }
  return 0;
}

std::optional<std::int64_t> OptionalInt(const SqlRow& row, std::size_t column) {
  if (row.IsNull(column)) return std::nullopt;
  return row.Int(column);
}

SqlValue OrNull(const std::optional<std::int64_t>& value) {
  if (!value) return nullptr;
  return *value;
}

// Columns: terms, silver, rating_before, rating_after, settled_at.
PaidSettlement ReadPaid(const SqlRow& row) {
  PaidSettlement paid;
  std::string error;
  // The false argument makes parse return a discarded value for broken text instead of throwing,
  // so the decision is left to PlayerSettlementFromJson. Its empty result becomes a runtime_error,
  // not a ServiceError, since the stored row is at fault and not the caller's request.
  const auto terms = api::PlayerSettlementFromJson(nlohmann::json::parse(row.Text(0), nullptr, false), error);
  if (!terms) throw std::runtime_error("a stored match settlement is unreadable: " + error);
  paid.settlement = *terms;
  paid.silver = row.Int(1);
  paid.ratingBefore = OptionalInt(row, 2);
  paid.ratingAfter = OptionalInt(row, 3);
  paid.settledAt = row.Int(4);
  return paid;
}

std::string ClaimText(const MatchClaim& claim) {
  switch (claim.kind) {
    case api::ClaimKind::Silver:
      return std::to_string(claim.value) + " silver";
    case api::ClaimKind::Rank:
      return "the rating " + std::to_string(claim.value);
    case api::ClaimKind::Dodge:
      return "a desertion";
  }
  return "?";
}

// Silver is compared with the amount booked, not with the nominal reward. A penalty of 50 on a
// balance of 30 books -30, so a claim of -30 agrees and one of -50 does not. A rating claim fails
// when the settlement changed no rating, because ratingAfter is then empty.
bool Agrees(const MatchClaim& claim, const PaidSettlement& paid) {
  switch (claim.kind) {
    case api::ClaimKind::Silver:
      return claim.value == paid.silver;
    case api::ClaimKind::Rank:
      return paid.ratingAfter && claim.value == *paid.ratingAfter;
    case api::ClaimKind::Dodge:
      return paid.settlement.outcome == Outcome::Deserted;
  }
  return false;
}

}  // namespace

std::string DescribePayment(const PaidSettlement& paid) {
  const PlayerSettlement& s = paid.settlement;
  std::string text(api::OutcomeName(s.outcome));
  if (s.outcome == Outcome::Place) text += " " + std::to_string(s.rank);
  if (s.outcome == Outcome::Place && s.tied > 1) text += " tied " + std::to_string(s.tied);
  if (s.outcome == Outcome::TeamWin) text += " " + std::to_string(s.winners) + " against " + std::to_string(s.losers);
  if (!s.opponentId.empty()) text += " against " + s.opponentId;
  // to_string writes the minus itself, so just gains need a sign added: 40 gives "+40 silver", -30
  // gives "-30 silver".
  text += ": " + std::string(paid.silver > 0 ? "+" : "") + std::to_string(paid.silver) + " silver";
  if (paid.ratingAfter) {
    text += ", rating " + std::to_string(paid.ratingBefore.value_or(rules::START_RATING)) + " -> " +
            std::to_string(*paid.ratingAfter);
  }
  return text;
}

// The first call for a match id fixes its kind and player count. A later insert conflicts and does
// nothing, and the query reads back the stored row: if the first call listed 8 players and the
// next lists 5, both get 8. A different kind is refused.
std::int64_t Store::EnsureMatch(SqlSession& session, const std::string& matchId, MatchKind kind,
                                std::int64_t playersAtStart) {
  session.Exec("INSERT INTO matches (id, kind, players, created_at) VALUES (?, ?, ?, ?) ON CONFLICT DO NOTHING",
               {matchId, std::string(api::KindName(kind)), playersAtStart, Now()});
  const auto row = session.Query("SELECT kind, players FROM matches WHERE id = ?", {matchId});
  if (row.at(0).Text(0) != api::KindName(kind)) Refuse(matchId, "the match is a " + row[0].Text(0) + " match");
  return row[0].Int(1);
}

// Returns the amount really moved, which can be smaller than the one asked for. The balance is
// read first and changed afterwards, so the caller must hold the account lock, as SettleMatch
// does.
std::int64_t Store::PayMatchSilver(SqlSession& session, const std::string& accountId, std::int64_t amount) {
  if (config_.FindCurrency(SILVER) == nullptr) throw std::runtime_error("the title has no currency SV");
  EnsureBalances(session, accountId);
  const auto row =
      session.Query("SELECT amount FROM balances WHERE account_id = ? AND currency = ?", {accountId, SILVER});
  const std::int64_t balance = row.at(0).Int(0);
  // A gain is cut to the room below BALANCE_MAX: with 10 left, a reward of 50 pays 10. A loss is
  // cut to the balance: with 30 held, -50 takes 30 and leaves 0. The inner max keeps a balance
  // already outside these limits from turning a gain into a loss or the reverse.
  const std::int64_t paid = amount >= 0 ? std::min(amount, std::max<std::int64_t>(0, BALANCE_MAX - balance))
                                        : -std::min(-amount, std::max<std::int64_t>(0, balance));
  if (paid == 0) return 0;
  // RETURNING supplies the balance after the change, which the ledger entry records beside the
  // amount.
  const auto after =
      session.Query("UPDATE balances SET amount = amount + ? WHERE account_id = ? AND currency = ? RETURNING amount",
                    {paid, accountId, SILVER});
  Ledger(session, accountId, "match", std::string(SILVER), paid, after.at(0).Int(0), std::nullopt);
  return paid;
}

SettleResult Store::SettleMatch(const MatchSettlement& match) {
  Validate(match);
  const StatisticConfig* rating = config_.FindStatistic(api::RATING_STATISTIC);
  if (rating == nullptr) throw std::runtime_error(std::string("the title has no statistic ") + api::RATING_STATISTIC);
  const bool ranked = match.kind == MatchKind::Ranked;
  SettleResult result;
  db_.Transact(Database::Mode::Write, [&](SqlSession& session) {
    // Clears the lists at the start of the body, so running it again could not report a player
    // twice.
    result = {};
    const auto playersAtStart =
        EnsureMatch(session, match.matchId, match.kind, static_cast<std::int64_t>(match.players.size()));
    // One order of locking for every settlement, so two never wait for each other.
    std::set<std::string> accounts;
    for (const PlayerSettlement& s : match.settlements) accounts.insert(s.playerId);
    std::map<std::string, std::int32_t> ratings;  // as stored before this call
    // All accounts are locked and all ratings read before the first payment. An unknown player
    // therefore stops the call in LockAccount before silver moves, and both halves of a ranked
    // pair are computed from the same starting values.
    for (const std::string& id : accounts) {
      LockAccount(session, id);
      const auto row =
          session.Query("SELECT value FROM statistics WHERE account_id = ? AND name = ?", {id, rating->name});
      ratings[id] = row.empty() ? rules::START_RATING : static_cast<std::int32_t>(row[0].Int(0));
    }
    for (const PlayerSettlement& s : match.settlements) {
      // Asked after the account lock, so that on Postgres a concurrent call settling the same
      // player has committed its row or is still waiting for the lock. Without that order both
      // calls could find no row and both would pay.
      if (!session
               .Query("SELECT 1 FROM match_settlements WHERE match_id = ? AND account_id = ?",
                      {match.matchId, s.playerId})
               .empty()) {
        result.repeated.push_back(s.playerId);
        continue;
      }
      const std::int64_t silver = SilverOf(match.kind, s, playersAtStart);
      std::optional<std::int64_t> newRating;
      if (s.outcome == Outcome::Deserted && ranked) {
        newRating = std::int64_t{ratings[s.playerId]} - rules::RANKED_DODGE_RATING_PENALTY;
      } else if (s.outcome == Outcome::RankedWin) {
        // RatingsAfterWin takes the winner first and returns the winner's new rating at index 0
        // and the loser's at 1. The loser's branch below therefore swaps the arguments.
        newRating = rules::RatingsAfterWin(ratings[s.playerId], ratings[s.opponentId])[0];
      } else if (s.outcome == Outcome::RankedLoss) {
        newRating = rules::RatingsAfterWin(ratings[s.opponentId], ratings[s.playerId])[1];
      }
      const std::int64_t paid = PayMatchSilver(session, s.playerId, silver);
      std::optional<std::int64_t> ratingBefore;
      if (newRating) {
        ratingBefore = ratings[s.playerId];
        // WriteStatistic checks no range for Aggregation::Last, so the limit is applied here. It
        // also keeps the later casts of the stored rating to 32 bits exact.
        newRating = std::clamp<std::int64_t>(*newRating, INT32_MIN, INT32_MAX);
        // Last is passed explicitly because newRating is already the final value; the aggregation
        // configured for the statistic must not add it or take a maximum.
        WriteStatistic(session, s.playerId, *rating, *newRating, Aggregation::Last);
      }
      session.Exec(
          "INSERT INTO match_settlements (match_id, account_id, outcome, terms, silver, rating_before, rating_after, "
          "settled_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
          {match.matchId, s.playerId, std::string(api::OutcomeName(s.outcome)), api::ToJson(s).dump(), paid,
           OrNull(ratingBefore), OrNull(newRating), Now()});
      result.settled.push_back(s.playerId);
    }
  });
  // Notified after Transact has returned, so a woken claim that reads the database can find the
  // new rows. A call with repeats alone wakes nobody.
  if (!result.settled.empty()) settled_.Notify();
  for (const std::string& id : result.repeated) {
    ServerLog::Debug("match " + match.matchId + ": " + id + " is settled already; the repeated settlement is ignored");
  }
  return result;
}

bool Store::RecordMatch(const MatchRecord& record) {
  CheckMatchId(record.matchId);
  CheckPlayers(record.matchId, record.players);
  bool stored = false;
  db_.Transact(Database::Mode::Write, [&](SqlSession& session) {
    EnsureMatch(session, record.matchId, record.kind, static_cast<std::int64_t>(record.players.size()));
    // The record IS NULL condition lets the first record win; a later one updates no row and
    // `stored` becomes false. EnsureMatch has made the row beforehand, so a record may come before
    // any settlement.
    stored = session.Exec("UPDATE matches SET record = ?, recorded_at = ? WHERE id = ? AND record IS NULL",
                          {api::ToJson(record).dump(), Now(), record.matchId}) > 0;
  });
  if (!stored) ServerLog::Debug("match " + record.matchId + " is recorded already; the repeated record is ignored");
  return stored;
}

std::optional<PaidSettlement> Store::FindSettlement(SqlSession& session, const std::string& matchId,
                                                    const std::string& accountId) {
  const auto rows = session.Query(
      "SELECT terms, silver, rating_before, rating_after, settled_at FROM match_settlements WHERE match_id = ? AND "
      "account_id = ?",
      {matchId, accountId});
  if (rows.empty()) return std::nullopt;
  return ReadPaid(rows[0]);
}

MatchClaimAnswer Store::ClaimMatch(const std::string& accountId, const MatchClaim& claim,
                                   std::chrono::milliseconds wait) {
  CheckMatchId(claim.matchId);
  const auto until = SettlementSignal::Clock::now() + wait;
  std::optional<PaidSettlement> paid;
  std::int64_t balance = 0;
  while (true) {
    // Read before the query, so a settlement that lands between the query and the wait counts as
    // newer than `seen`. Read afterwards, it could go unnoticed until the next poll.
    const std::uint64_t seen = settled_.Generation();
    db_.Transact(Database::Mode::Read, [&](SqlSession& session) {
      RequireAccount(session, accountId);
      paid = FindSettlement(session, claim.matchId, accountId);
      // Read in the same transaction as the settlement, so the answer pairs the payment with a
      // balance from that read.
      if (paid) balance = Balances(session, accountId)[SILVER];
    });
    const auto now = SettlementSignal::Clock::now();
    if (paid || now >= until) break;
    // With a wait of 600 ms and no signal, the reads fall at about 0, 250, 500 and 600 ms. The
    // deadline is tested after the read, so even a wait of 0 looks once.
    settled_.WaitPast(seen, std::min(until, now + CLAIM_POLL));
  }
  const std::string who = accountId + " claims " + ClaimText(claim) + " of match " + claim.matchId;
  if (!paid) {
    throw ServiceError(ErrorKind::NotFound,
                       who + ", but no settlement of it arrived within " + std::to_string(wait.count()) + " ms");
  }
  if (!Agrees(claim, *paid)) throw ServiceError(ErrorKind::NotAllowed, who + "; it settled " + DescribePayment(*paid));
  MatchClaimAnswer answer;
  answer.silver = paid->silver;
  answer.balance = balance;
  if (paid->ratingAfter) answer.rating = static_cast<std::int32_t>(*paid->ratingAfter);
  return answer;
}

std::vector<MatchSummary> Store::RecentMatches(std::int64_t count) {
  if (count < 1) throw ServiceError(ErrorKind::InvalidRequest, "list at least one match");
  std::vector<MatchSummary> matches;
  db_.Transact(Database::Mode::Read, [&](SqlSession& session) {
    matches.clear();
    for (const SqlRow& row : session.Query(
             "SELECT id, kind, players, created_at, recorded_at FROM matches ORDER BY seq DESC LIMIT ?", {count})) {
      MatchSummary match{row.Text(0), KindFromName(row.Text(1)), row.Int(2), row.Int(3), OptionalInt(row, 4), {}};
      // The column order must match the indexes in ReadPaid, as in FindSettlement.
      for (const SqlRow& paid : session.Query("SELECT terms, silver, rating_before, rating_after, settled_at FROM "
                                              "match_settlements WHERE match_id = ? "
                                              "ORDER BY seq",
                                              {match.matchId})) {
        match.settlements.push_back(ReadPaid(paid));
      }
      matches.push_back(std::move(match));
    }
  });
  return matches;
}

}  // namespace services::backend
