/*
 * Checks the calls by which the room server pays players and records matches, on both storages. A
 * test builds a settlement with Match and its outcome helpers, sends it with Settle and reads
 * silver and rating back. Repeated, simultaneous, unsigned and contradictory calls must not pay
 * wrongly or twice, so balances are read again after them. A match takes its kind from the first
 * settlement that names it, and its record arrives in a separate call. The admin listing then
 * shows the matches with their payments.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <sstream>
#include <thread>

#include "common/room_tickets/ServiceSignature.h"
#include "services/backend/AdminCommands.h"
#include "services/backend/ServerLog.h"
#include "tests/services/backend/MatchTest.h"

namespace services::backend::testing {
namespace {

using api::MatchKind;
using api::Outcome;
using nlohmann::json;
using ::testing::HasSubstr;
using ::testing::Not;

using MatchSettlementTest = MatchTest;

// Makes the JSON array that the "settled" and "repeated" lists of an answer are compared with.
json Ids(std::vector<std::string> ids) { return json(std::move(ids)); }

// Every outcome pays what the match rules say, from the balance and rating stored, and only
// once: the same call again is answered and changes nothing.
TEST_P(MatchSettlementTest, EachOutcomeIsPaidOnceAsTheRulesSay) {
  struct Case {
    const char* what;
    MatchKind kind;
    int players;
    api::PlayerSettlement terms;  // playerId filled in
    std::int64_t silverBefore;
    // Empty means that no rating is stored. An empty ratingAfter therefore also checks that a
    // racing match does not create one.
    std::optional<std::int64_t> ratingBefore;
    std::int64_t silverAfter;
    std::optional<std::int64_t> ratingAfter;
  };
  // In these races a place pays 25 silver for each player from that place down, and the last gets
  // nothing: second of four is 25 * 3 = 75, second of three 25 * 2 = 50, on top of 10 gives 60. A
  // desertion costs 100 silver, or 200 and 20 rating points when ranked, and silver stops at zero:
  // 150 - 200 gives 0. With no stored rating the loss starts from 1000, hence 980.
  const Case cases[] = {
      {"first of four", MatchKind::Racing, 4, Place("", 1), 0, {}, 100, {}},
      {"second of four", MatchKind::Racing, 4, Place("", 2), 0, {}, 75, {}},
      {"last of four", MatchKind::Racing, 4, Place("", 4), 0, {}, 0, {}},
      {"first of two", MatchKind::Racing, 2, Place("", 1), 0, {}, 50, {}},
      {"second of three", MatchKind::Racing, 3, Place("", 2), 10, {}, 60, {}},
      {"the smaller side wins", MatchKind::Racing, 3, TeamWin("", 1, 2), 0, {}, 100, {}},
      {"the larger side wins", MatchKind::Racing, 3, TeamWin("", 2, 1), 0, {}, 50, {}},
      {"a team loss", MatchKind::Racing, 4, Is("", Outcome::TeamLoss), 20, {}, 20, {}},
      {"a draw", MatchKind::Racing, 2, Is("", Outcome::Draw), 20, {}, 20, {}},
      {"a racing time-out", MatchKind::Racing, 2, Is("", Outcome::Nothing), 20, {}, 20, {}},
      {"a racing desertion", MatchKind::Racing, 4, Is("", Outcome::Deserted), 500, {}, 400, {}},
      {"a racing desertion near zero", MatchKind::Racing, 4, Is("", Outcome::Deserted), 30, {}, 0, {}},
      {"a ranked desertion", MatchKind::Ranked, 2, Is("", Outcome::Deserted), 500, {}, 300, 980},
      {"a ranked desertion near zero", MatchKind::Ranked, 2, Is("", Outcome::Deserted), 150, 1100, 0, 1080},
      {"an abandoned ranked match", MatchKind::Ranked, 2, Is("", Outcome::Nothing), 20, 1100, 20, 1100},
  };
  // Gives each case its own account and match id, so no payment of an earlier case can count in a
  // later one.
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Player me = NewPlayer("case" + std::to_string(n));
    Fund(me.id, 0, c.silverBefore);
    // Skipped when the case has no rating, so that the server has to use its own starting value.
    if (c.ratingBefore) server->GetStore().UpdateStatistics(me.id, {{"rank", *c.ratingBefore}});
    std::vector<std::string> players{me.id};
    // Invented ids without accounts: they only bring the match to its number of players, on which
    // the payment depends.
    for (int i = 1; i < c.players; ++i) players.push_back("OTHER" + std::to_string(i));
    api::PlayerSettlement terms = c.terms;
    // The table is built before the account exists, so the id goes into a copy of the terms here.
    terms.playerId = me.id;
    const auto match = Match("m" + std::to_string(n++), c.kind, players, {terms});

    const Answer answer = Settle(match);
    ASSERT_EQ(answer.status, 200) << answer.body;
    // "settled" names the players this very call paid; on the repeat below the same player moves
    // to "repeated".
    EXPECT_EQ(answer.body["settled"], Ids({me.id}));
    EXPECT_EQ(Silver(me.id), c.silverAfter);
    EXPECT_EQ(Rating(me.id), c.ratingAfter);

    const Answer again = Settle(match);
    ASSERT_EQ(again.status, 200) << again.body;
    EXPECT_EQ(again.body["repeated"], Ids({me.id}));
    // A second payment would show here: the first of four would have 200 instead of 100.
    EXPECT_EQ(Silver(me.id), c.silverAfter);
    EXPECT_EQ(Rating(me.id), c.ratingAfter);
  }
}

// A survival match pays by the survival rules: tied players share the silver of the places
// they hold, either side of a team match is paid 50 for a win or a draw of deaths, and a
// deserter loses 100 (never below zero). Each payment is what the player can claim.
TEST_P(MatchSettlementTest, EachSurvivalOutcomeIsPaidAsTheRulesSay) {
  struct Case {
    const char* what;
    int players;
    api::PlayerSettlement terms;  // playerId filled in
    std::int64_t silverBefore;
    std::int64_t silverAfter;
  };
  // Tied players share the silver of the places that end at their rank, with the fraction dropped.
  // Place("", 2, 2) of four holds places 1 and 2: (100 + 75) / 2 = 87. Place("", 3, 3) of three
  // holds them all: (75 + 50 + 0) / 3 = 41. The lone starter is first but also last, so he gets
  // nothing. Unlike in a race, a team win pays 50 even for the smaller side.
  const Case cases[] = {
      {"the survivor of three", 3, Place("", 1), 0, 75},
      {"two tied of four share first and second", 4, Place("", 2, 2), 0, 87},
      {"three tied of three share every place", 3, Place("", 3, 3), 0, 41},
      {"a lone starter", 1, Place("", 1), 0, 0},
      {"the second eliminated of four, gone before the end", 4, Place("", 3), 0, 50},
      {"a team win, whatever the sides' sizes", 3, TeamWin("", 1, 2), 0, 50},
      {"a team draw of deaths", 4, Is("", Outcome::TeamDraw), 0, 50},
      {"a team loss", 4, Is("", Outcome::TeamLoss), 20, 20},
      {"a side gone", 2, Is("", Outcome::Draw), 20, 20},
      {"a desertion", 4, Is("", Outcome::Deserted), 150, 50},
      {"a desertion near zero", 4, Is("", Outcome::Deserted), 30, 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Player me = NewPlayer("survivor" + std::to_string(n));
    Fund(me.id, 0, c.silverBefore);
    std::vector<std::string> players{me.id};
    for (int i = 1; i < c.players; ++i) players.push_back("OTHER" + std::to_string(i));
    api::PlayerSettlement terms = c.terms;
    terms.playerId = me.id;
    // Kept in a variable because the repeat and the claims must name the same match.
    const std::string matchId = "s" + std::to_string(n++);
    const Answer answer = Settle(Match(matchId, MatchKind::Survival, players, {terms}));
    ASSERT_EQ(answer.status, 200) << answer.body;
    EXPECT_EQ(Silver(me.id), c.silverAfter);
    EXPECT_EQ(Settle(Match(matchId, MatchKind::Survival, players, {terms})).body["repeated"], Ids({me.id}));
    EXPECT_EQ(Silver(me.id), c.silverAfter);

    // A desertion is claimed as a Dodge without an amount. Any other outcome claims the exact
    // difference in silver, which is 0 for a loss.
    const bool deserted = terms.outcome == Outcome::Deserted;
    const Answer claimed = deserted ? Claim(me, matchId, api::ClaimKind::Dodge)
                                    : Claim(me, matchId, api::ClaimKind::Silver, c.silverAfter - c.silverBefore);
    ASSERT_EQ(claimed.status, 200) << claimed.body;
    EXPECT_EQ(claimed.body["balance"], c.silverAfter);
    // No case in the table pays 100, so this claim is false in each of them.
    EXPECT_EQ(Claim(me, matchId, api::ClaimKind::Silver, 100).Kind(), "not_allowed");
  }
  EXPECT_EQ(server->GetStore().RecentMatches(1).front().kind, MatchKind::Survival);
  std::string error;
  // 20 is more than the number of cases, so the early match "s1" is still in the listing.
  const auto line = ServerCommandLine::Parse({"list-matches", "20"}, error);
  ASSERT_TRUE(line) << error;
  std::ostringstream out, err;
  ASSERT_EQ(RunAdminCommand(*line, server->GetStore(), out, err), 0) << err.str();
  // Match ids count from s0, so "s1" is the second case, the two tied of four, and its line below
  // shows the 87 worked out above.
  EXPECT_THAT(out.str(), HasSubstr("match s1 (survival, 4 players) began"));
  EXPECT_THAT(out.str(), HasSubstr(" place 2 tied 2: +87 silver at "));
  EXPECT_THAT(out.str(), HasSubstr(" teamDraw: +50 silver at "));
}

// Both new ratings come from the two stored ratings before the match (1000 for a player who
// has none), whatever the clients think they are.
TEST_P(MatchSettlementTest, ARankedResultRatesTheStoredPair) {
  struct Case {
    // An empty value leaves the player without a stored rating.
    std::optional<std::int64_t> winner, loser;
    std::int64_t winnerAfter, loserAfter;
  };
  // Evenly rated, the winner gains 7 and the loser drops 8. A favourite at 1200 gains only 3 by
  // beating 1000, while an outsider at 1000 gains 11 by beating 1200.
  const Case cases[] = {{{}, {}, 1007, 992}, {1200, 1000, 1203, 996}, {1000, 1200, 1011, 1188}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n);
    const Player winner = NewPlayer("w" + std::to_string(n)), loser = NewPlayer("l" + std::to_string(n));
    if (c.winner) server->GetStore().UpdateStatistics(winner.id, {{"rank", *c.winner}});
    if (c.loser) server->GetStore().UpdateStatistics(loser.id, {{"rank", *c.loser}});
    // The loser is listed first among the players, so the result has to come from the outcomes and
    // not from the order. Both halves go in one call because a ranked result is refused without
    // its pair.
    const Answer answer = Settle(
        Match("r" + std::to_string(n++), MatchKind::Ranked, {loser.id, winner.id},
              {Ranked(winner.id, Outcome::RankedWin, loser.id), Ranked(loser.id, Outcome::RankedLoss, winner.id)}));
    ASSERT_EQ(answer.status, 200) << answer.body;
    EXPECT_EQ(Rating(winner.id), c.winnerAfter);
    EXPECT_EQ(Rating(loser.id), c.loserAfter);
    // A ranked win pays 100 whatever the ratings are, and a ranked loss costs no silver.
    EXPECT_EQ(Silver(winner.id), 100);
    EXPECT_EQ(Silver(loser.id), 0);
  }
  // The leaderboards read the settled rating.
  const auto board = server->GetStore().Leaderboard("rank", 0, 1);
  ASSERT_EQ(board.size(), 1u);
  // The highest of the six settled ratings, the favourite's in the second case.
  EXPECT_EQ(board[0].value, 1203);
}

// A player is settled once per match: later calls naming him, even with another outcome, and
// calls racing each other leave him as the first paid him.
TEST_P(MatchSettlementTest, APlayerIsSettledOncePerMatch) {
  const Player a = NewPlayer("a"), b = NewPlayer("b"), c = NewPlayer("c");
  const std::vector<std::string> players{a.id, b.id, c.id};
  ASSERT_EQ(Settle(Match("m", MatchKind::Racing, players, {Place(a.id, 1)})).status, 200);
  // One call mixes a player already paid with a new one. It succeeds as a whole: b is paid, while
  // a is only reported and keeps his first outcome.
  const Answer later = Settle(Match("m", MatchKind::Racing, players, {Is(a.id, Outcome::Deserted), Place(b.id, 2)}));
  ASSERT_EQ(later.status, 200) << later.body;
  EXPECT_EQ(later.body["settled"], Ids({b.id}));
  EXPECT_EQ(later.body["repeated"], Ids({a.id}));
  // First of three pays 25 * 3 = 75. Had the desertion been applied as well, 100 would have been
  // taken from it.
  EXPECT_EQ(Silver(a.id), 75);
  EXPECT_EQ(Silver(b.id), 50);

  // The same call from several connections at once pays once.
  const auto race = Match("raced", MatchKind::Racing, {c.id, "X"}, {Place(c.id, 1)});
  // Atomic, because eight threads count in them. The threads only count; the expectations wait
  // until all have finished.
  std::atomic<int> settled{0}, answered{0};
  std::vector<std::thread> calls;
  for (int i = 0; i < 8; ++i) {
    calls.emplace_back([&] {
      const Answer answer = Settle(race);
      if (answer.status == 200) ++answered;
      // The body is const, and indexing a const JSON object by a missing key is undefined, so
      // contains has to come first.
      if (answer.body.contains("settled") && answer.body["settled"].size() == 1) ++settled;
    });
  }
  // The threads use `race` and the counters by reference, so they must end before the results are
  // read and before the test returns.
  for (std::thread& call : calls) call.join();
  EXPECT_EQ(answered, 8);
  EXPECT_EQ(settled, 1);
  EXPECT_EQ(Silver(c.id), 50);
  const json account = server->GetStore().Inspect(c.id);
  int matchRows = 0;
  // Each comparison adds 0 or 1. Counting the ledger rows shows that one payment was written, not
  // merely that the balance came out right.
  for (const json& row : account["ledger"]) matchRows += row["operation"] == "match";
  EXPECT_EQ(matchRows, 1);
}

// Only the room server, holding the key, settles: a call without its signature, signed with
// another key, over another body or outside the time window is refused and pays nothing; the
// log says why without the key.
TEST_P(MatchSettlementTest, ServiceCallsMustBeSignedAndRecent) {
  const Player me = NewPlayer("me");
  // Serialised once and kept as text, because the signature covers the exact bytes that are sent.
  const std::string body = api::ToJson(Match("m", MatchKind::Racing, {me.id, "X"}, {Place(me.id, 1)})).dump();
  // A newly made key: well formed, but not the one this server holds.
  const auto otherKey = *room_tickets::ParseTicketKey(room_tickets::NewTicketKeyText());
  // The server's own test clock, not the system time, decides whether a call is recent.
  const std::int64_t now = server->now;
  auto signedHeaders = [&](const room_tickets::TicketKey& key, std::int64_t at, const std::string& over) {
    return std::map<std::string, std::string>{
        {api::header::SERVICE_TIME, std::to_string(at)},
        {api::header::SERVICE_SIGNATURE, room_tickets::SignServiceCall(key, at, over)}};
  };
  struct Case {
    const char* what;
    std::map<std::string, std::string> headers;
  };
  // Where a signature is made, one thing is wrong with it: the key, one added space in the signed
  // body, or a time one second outside the window on either side. The refusal can then come only
  // from that.
  const Case cases[] = {
      {"no signature", {}},
      {"a signature without its time", {{api::header::SERVICE_SIGNATURE, "00ff"}}},
      {"a time that is no number", {{api::header::SERVICE_TIME, "soon"}, {api::header::SERVICE_SIGNATURE, "00ff"}}},
      {"another key", signedHeaders(otherKey, now, body)},
      {"another body", signedHeaders(serviceKey, now, body + " ")},
      {"an old call", signedHeaders(serviceKey, now - room_tickets::SERVICE_CALL_WINDOW_SECONDS - 1, body)},
      {"a call from the future", signedHeaders(serviceKey, now + room_tickets::SERVICE_CALL_WINDOW_SECONDS + 1, body)},
  };
  std::vector<std::string> lines;
  ServerLog::SetSink([&](bool, std::string_view text) { lines.emplace_back(text); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both service routes must make the same check, since a record also writes to the store.
    for (const char* route : {api::route::MATCH_SETTLE, api::route::MATCH_RECORD}) {
      const Answer answer = server->PostWithHeaders(route, body, c.headers);
      EXPECT_EQ(answer.status, 403);
      EXPECT_EQ(answer.Kind(), "not_allowed");
    }
  }
  // Removed before `lines` goes out of scope, and before the accepted call below can add to it.
  ServerLog::SetSink({});
  EXPECT_EQ(Silver(me.id), 0);
  // A refused call leaves no trace: not even the match itself is created.
  EXPECT_TRUE(server->GetStore().RecentMatches(10).empty());
  // Without this the loop below would pass on an empty log and prove nothing.
  ASSERT_FALSE(lines.empty());
  // Looks for the first 16 characters only, so a shortened key in the log is found as well.
  for (const std::string& line : lines) EXPECT_THAT(line, Not(HasSubstr(serviceKeyText.substr(0, 16))));

  // Inside the window a call is taken.
  EXPECT_EQ(server
                ->PostWithHeaders(api::route::MATCH_SETTLE, body,
                                  signedHeaders(serviceKey, now - room_tickets::SERVICE_CALL_WINDOW_SECONDS, body))
                .status,
            200);
  // The accepted call is exactly as old as the window allows, so the limit itself is still inside.
  // Its body is the one refused before, so only the signature had stood in the way; first of two
  // pays 50.
  EXPECT_EQ(Silver(me.id), 50);
}

TEST_P(MatchSettlementTest, AServerWithoutTheServiceKeyTakesNoSettlements) {
  // A second server, made without a service key. It has its own accounts and clock, so the player
  // and the time must come from it.
  BackendTestServer unconfigured(GetParam(), ShippedConfig());
  const auto [id, ticket] = unconfigured.NewPlayer("me");
  const std::string body = api::ToJson(Match("m", MatchKind::Racing, {id}, {Place(id, 1)})).dump();
  const std::string at = std::to_string(unconfigured.now);
  // The call is properly signed and in time, so 503 tells of the server's missing key and not of a
  // bad signature.
  const Answer answer = unconfigured.PostWithHeaders(
      api::route::MATCH_SETTLE, body,
      {{api::header::SERVICE_TIME, at},
       {api::header::SERVICE_SIGNATURE, room_tickets::SignServiceCall(serviceKey, unconfigured.now, body)}});
  EXPECT_EQ(answer.status, 503);
  EXPECT_EQ(answer.Kind(), "not_configured");
}

// A settlement that contradicts itself or its match is refused whole: the good entries of
// the call are not paid either.
TEST_P(MatchSettlementTest, AContradictorySettlementIsRefusedWhole) {
  const Player ok = NewPlayer("ok"), other = NewPlayer("other");
  // Settles nobody, which is allowed, but fixes the match "racing" as a racing match. A case below
  // relies on that when it names the match as ranked.
  ASSERT_EQ(Settle(Match("racing", MatchKind::Racing, {ok.id, other.id}, {})).status, 200);
  // Valid by itself in a match of these two. It stands beside the wrong entry in most cases, so a
  // server that paid entry by entry would be caught by the balances at the end.
  const api::PlayerSettlement good = Place(ok.id, 1);
  struct Case {
    const char* what;
    api::MatchSettlement match;
    const char* kind;
  };
  const std::vector<std::string> two{ok.id, other.id};
  // Each case has its own match id, except the one that reuses "racing". In "d" the sides of 2 and
  // 1 make three players where the match has two. In "k" two players tied at rank 1 would need two
  // places, but only one exists up to that rank. In "h" the unknown id is on the player list, so
  // it fails only when its account is looked up.
  const Case cases[] = {
      {"a settled non-player", Match("a", MatchKind::Racing, {ok.id}, {good, Place(other.id, 2)}), "invalid_request"},
      {"place 0", Match("b", MatchKind::Racing, two, {good, Place(other.id, 0)}), "invalid_request"},
      {"place 3 of 2", Match("c", MatchKind::Racing, two, {good, Place(other.id, 3)}), "invalid_request"},
      {"a team win of more than the players", Match("d", MatchKind::Racing, two, {good, TeamWin(other.id, 2, 1)}),
       "invalid_request"},
      {"a ranked outcome in a racing match",
       Match("e", MatchKind::Racing, two, {good, Ranked(other.id, Outcome::RankedWin, ok.id)}), "invalid_request"},
      {"half a ranked pair", Match("f", MatchKind::Ranked, two, {Ranked(ok.id, Outcome::RankedWin, other.id)}),
       "invalid_request"},
      {"a player twice", Match("g", MatchKind::Racing, two, {good, good}), "invalid_request"},
      {"a team draw in a race", Match("i", MatchKind::Racing, two, {good, Is(other.id, Outcome::TeamDraw)}),
       "invalid_request"},
      {"a shared place in a race", Match("j", MatchKind::Racing, two, {Place(ok.id, 2, 2)}), "invalid_request"},
      {"more tied than the places up to the rank", Match("k", MatchKind::Survival, two, {Place(ok.id, 1, 2)}),
       "invalid_request"},
      {"a ranked outcome in a survival match",
       Match("l", MatchKind::Survival, two, {good, Ranked(other.id, Outcome::RankedWin, ok.id)}), "invalid_request"},
      {"another kind than the match began as", Match("racing", MatchKind::Ranked, two, {Is(ok.id, Outcome::Deserted)}),
       "invalid_request"},
      {"an account that does not exist",
       Match("h", MatchKind::Racing, {ok.id, "FFFF0000FFFF0000"}, {good, Place("FFFF0000FFFF0000", 2)}),
       "account_not_found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Settle(c.match).Kind(), c.kind);
  }
  // An array instead of an object, missing fields and an unknown kind. The answer is
  // invalid_request and not not_allowed, so these calls got past the signature check.
  for (const json& body : {json::array(), json{{"matchId", "x"}}, json{{"matchId", "x"}, {"kind", "chess"}}}) {
    EXPECT_EQ(server->PostService(api::route::MATCH_SETTLE, body).Kind(), "invalid_request") << body;
  }
  // `good` would have paid 50 for first of two, so 0 shows that no part of a refused call was
  // kept.
  EXPECT_EQ(Silver(ok.id), 0);
  EXPECT_EQ(Silver(other.id), 0);
}

// The record comes once when the match is over; the listing shows each match with its
// payments, newest first.
TEST_P(MatchSettlementTest, RecordsAreKeptOnceAndListedWithThePayments) {
  const Player a = NewPlayer("a"), b = NewPlayer("b");
  ASSERT_EQ(
      Settle(Match("first", MatchKind::Racing, {a.id, b.id}, {Place(a.id, 1), Is(b.id, Outcome::Deserted)})).status,
      200);
  // One minute later, so the two matches get different times and "newest first" has a definite
  // order.
  server->now += 60;
  ASSERT_EQ(Settle(Match("second", MatchKind::Ranked, {a.id, b.id},
                         {Ranked(a.id, Outcome::RankedWin, b.id), Ranked(b.id, Outcome::RankedLoss, a.id)}))
                .status,
            200);
  // Finishes and leavers refer to a player by the name given in `players`, not by his account id.
  api::MatchRecord record;
  record.matchId = "first";
  record.room = "room 1";
  record.map = 3;
  record.players = {{a.id, "A", 0}, {b.id, "B", 1}};
  record.finishes = {{"A", 12.5}};
  record.leavers = {{"B", 3.0}};
  record.decided = true;
  Answer answer = server->PostService(api::route::MATCH_RECORD, api::ToJson(record));
  ASSERT_EQ(answer.status, 200) << answer.body;
  EXPECT_EQ(answer.body["recorded"], true);
  // A changed field makes the second record differ from the first. It is still answered with 200,
  // but with "recorded" false, so a sender may repeat the call without an error.
  record.room = "changed";
  answer = server->PostService(api::route::MATCH_RECORD, api::ToJson(record));
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(answer.body["recorded"], false);

  std::string error;
  const auto line = ServerCommandLine::Parse({"list-matches", "5"}, error);
  ASSERT_TRUE(line) << error;
  std::ostringstream out, err;
  ASSERT_EQ(RunAdminCommand(*line, server->GetStore(), out, err), 0) << err.str();
  // The second match has payments but no record, and is listed all the same. The deserter had no
  // silver, so his penalty shows as the 0 really taken and not as the 100 of the rule. Each
  // payment has its own time, which stays that of the settlement when the record follows a minute
  // later.
  const std::string expected =
      "match second (ranked, 2 players) began 2027-01-15T08:01:00Z, not recorded\n"
      "  " +
      a.id + " rankedWin against " + b.id +
      ": +100 silver, rating 1000 -> 1007 at 2027-01-15T08:01:00Z\n"
      "  " +
      b.id + " rankedLoss against " + a.id +
      ": 0 silver, rating 1000 -> 992 at 2027-01-15T08:01:00Z\n"
      "match first (racing, 2 players) began 2027-01-15T08:00:00Z, recorded 2027-01-15T08:01:00Z\n"
      "  " +
      a.id +
      " place 1: +50 silver at 2027-01-15T08:00:00Z\n"
      "  " +
      b.id + " deserted: 0 silver at 2027-01-15T08:00:00Z\n";
  // Compares the whole text, so order, signs and spacing are fixed too; a change to the listing's
  // format has to be made here as well.
  EXPECT_EQ(out.str(), expected);
}

// The rules on repeats and simultaneous calls rest on the storage, so both kinds have to pass the
// same tests.
INSTANTIATE_TEST_SUITE_P(Storage, MatchSettlementTest, ::testing::Values(Storage::Sqlite, Storage::Postgres),
                         StorageName);

}  // namespace
}  // namespace services::backend::testing
