/*
 * Checks how a player's own claim about a match is held against what the room server settled. A
 * test signs in players, lets Settle pay them and then sends claims with the player's ticket,
 * expecting the paid figures or a refusal. Claims only read the settlement, so the silver is
 * checked afterwards to be what was paid. A claim may also come first: it then waits a while for
 * its settlement and is refused if none arrives.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "services/backend/ServerLog.h"
#include "tests/services/backend/MatchTest.h"

namespace services::backend::testing {
namespace {

using api::ClaimKind;
using api::MatchKind;
using api::Outcome;
using nlohmann::json;
using ::testing::AllOf;
using ::testing::HasSubstr;

using MatchClaimTest = MatchTest;

// A claim is answered with what the match paid when it agrees with it, and refused, with a
// log line naming the player, the claim and what was due, when it does not.
TEST_P(MatchClaimTest, AClaimIsAnsweredWhenItAgreesWithTheSettlement) {
  // Nobody here has a stored rating, so ranked results start from 1000: the winner goes to 1007
  // and the loser to 992.
  const Player winner = NewPlayer("winner"), loser = NewPlayer("loser"), placed = NewPlayer("placed"),
               leaver = NewPlayer("leaver"), rankedLeaver = NewPlayer("ranked-leaver");
  // Enough silver for the whole penalty to show: 500 - 100 = 400 for the racing match and 500 -
  // 200 = 300 for the ranked one.
  Fund(leaver.id, 0, 500);
  Fund(rankedLeaver.id, 0, 500);
  ASSERT_EQ(
      Settle(Match("ranked", MatchKind::Ranked, {winner.id, loser.id},
                   {Ranked(winner.id, Outcome::RankedWin, loser.id), Ranked(loser.id, Outcome::RankedLoss, winner.id)}))
          .status,
      200);
  // "X" and "Y" have no accounts and only bring the match to four players, where second place pays
  // 75. Only settled players need an account.
  ASSERT_EQ(Settle(Match("racing", MatchKind::Racing, {placed.id, leaver.id, "X", "Y"},
                         {Place(placed.id, 2), Is(leaver.id, Outcome::Deserted)}))
                .status,
            200);
  ASSERT_EQ(Settle(Match("dodged", MatchKind::Ranked, {rankedLeaver.id, "X"}, {Is(rankedLeaver.id, Outcome::Deserted)}))
                .status,
            200);

  struct Case {
    const char* what;
    // A reference, so the players above must outlive the table.
    const Player& player;
    const char* match;
    ClaimKind kind;
    std::int64_t value;
    json answer;  // null: refused with not_allowed
  };
  // A claim is compared with the claimer's own payment: 100 silver was paid in "ranked", but to
  // the winner, so the loser's claim for it fails. For Silver the value is the amount paid, for
  // Rank the new rating, and a Dodge passes 0.
  const Case cases[] = {
      {"the winner's silver",
       winner,
       "ranked",
       ClaimKind::Silver,
       100,
       {{"silver", 100}, {"balance", 100}, {"rating", 1007}}},
      {"the winner's rating",
       winner,
       "ranked",
       ClaimKind::Rank,
       1007,
       {{"silver", 100}, {"balance", 100}, {"rating", 1007}}},
      {"the loser's rating", loser, "ranked", ClaimKind::Rank, 992, {{"silver", 0}, {"balance", 0}, {"rating", 992}}},
      {"a place", placed, "racing", ClaimKind::Silver, 75, {{"silver", 75}, {"balance", 75}}},
      {"a desertion", leaver, "racing", ClaimKind::Dodge, 0, {{"silver", -100}, {"balance", 400}}},
      {"a ranked desertion",
       rankedLeaver,
       "dodged",
       ClaimKind::Dodge,
       0,
       {{"silver", -200}, {"balance", 300}, {"rating", 980}}},
      {"more silver than paid", placed, "racing", ClaimKind::Silver, 100, nullptr},
      {"another rating", winner, "ranked", ClaimKind::Rank, 1010, nullptr},
      {"a rating from a racing match", placed, "racing", ClaimKind::Rank, 1000, nullptr},
      {"a desertion that was a place", placed, "racing", ClaimKind::Dodge, 0, nullptr},
      {"the winner's silver for the loser", loser, "ranked", ClaimKind::Silver, 100, nullptr},
  };
  std::vector<std::string> lines;
  // Set after the settlements, so only lines logged during the claims are collected.
  ServerLog::SetSink([&](bool, std::string_view text) { lines.emplace_back(text); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Answer answer = Claim(c.player, c.match, c.kind, c.value);
    if (c.answer.is_null()) {
      EXPECT_EQ(answer.status, 403);
      EXPECT_EQ(answer.Kind(), "not_allowed");
    } else {
      EXPECT_EQ(answer.status, 200);
      // Compares the whole body, so a racing answer must also carry no rating.
      EXPECT_EQ(answer.body, c.answer);
    }
  }
  // The sink refers to the local `lines`, so it must be removed before the test returns.
  ServerLog::SetSink({});
  // All the parts must be in one line: who claimed, what he claimed and what was due.
  EXPECT_THAT(lines, ::testing::Contains(AllOf(HasSubstr(placed.id), HasSubstr("claims 100 silver of match racing"),
                                               HasSubstr("place 2: +75 silver"))));
  // Claims pay nothing of their own.
  EXPECT_EQ(Silver(placed.id), 75);
  // The winner claimed twice, silver and rating, and still has the single 100.
  EXPECT_EQ(Silver(winner.id), 100);
}

// The room server may settle a moment after the client claims: the claim waits for it.
TEST_P(MatchClaimTest, AClaimWaitsForItsSettlement) {
  const Player me = NewPlayer("me");
  // The async policy forces a thread of its own; a deferred call would start only at get(), after
  // the settlement, and nothing would have waited.
  auto claim = std::async(std::launch::async, [&] { return Claim(me, "later", ClaimKind::Silver, 50); });
  // Long enough for the claim to be waiting, well inside its wait.
  ASSERT_EQ(claim.wait_for(std::chrono::milliseconds(500)), std::future_status::timeout);
  ASSERT_EQ(Settle(Match("later", MatchKind::Racing, {me.id, "X"}, {Place(me.id, 1)})).status, 200);
  const Answer answer = claim.get();
  EXPECT_EQ(answer.status, 200) << answer.body;
  // First of two pays 50, the amount claimed before it was settled.
  EXPECT_EQ(answer.body, json({{"silver", 50}, {"balance", 50}}));
}

// Nothing settles the claimer in that match (another player's settlement does not count):
// after the wait the claim is refused as not found.
TEST_P(MatchClaimTest, AClaimNothingSettlesIsRefusedAfterTheWait) {
  const Player me = NewPlayer("me"), other = NewPlayer("other");
  // `me` is on the player list, but only `other` is settled. Even a claim of 0 silver needs a
  // settlement of the claimer himself.
  ASSERT_EQ(Settle(Match("theirs", MatchKind::Racing, {me.id, other.id}, {Place(other.id, 1)})).status, 200);
  const Answer answer = Claim(me, "theirs", ClaimKind::Silver, 0);
  EXPECT_EQ(answer.status, 404);
  EXPECT_EQ(answer.Kind(), "not_found");
  EXPECT_EQ(Silver(me.id), 0);
}

TEST_P(MatchClaimTest, AClaimNeedsASignedInPlayerAndAClaim) {
  const Player me = NewPlayer("me");
  EXPECT_EQ(Claim({me.id, ""}, "m", ClaimKind::Silver, 1).Kind(), "not_signed_in");
  // An empty body, an unknown kind, a value that is text and an empty match id. The ticket is
  // valid, so the refusal is about the body.
  for (const json& body : {json::object(), json{{"matchId", "m"}, {"kind", "gold"}},
                           json{{"matchId", "m"}, {"kind", "silver"}, {"value", "ten"}},
                           json{{"matchId", ""}, {"kind", "silver"}, {"value", 1}}}) {
    EXPECT_EQ(server->Post(api::route::MATCH_CLAIM, body, me.ticket).Kind(), "invalid_request") << body;
  }
}

// Both storages must answer claims alike, including the one that waits.
INSTANTIATE_TEST_SUITE_P(Storage, MatchClaimTest, ::testing::Values(Storage::Sqlite, Storage::Postgres), StorageName);

}  // namespace
}  // namespace services::backend::testing
