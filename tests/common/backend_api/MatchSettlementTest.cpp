/*
 * Sends settlements, match records, claims and claim answers through JSON text and back, then
 * feeds the readers bodies with one thing wrong. A reader returns an empty optional on failure and
 * puts the name of the offending field into the error string, which is what the refusal tests
 * search for.
 */
#include <gtest/gtest.h>

#include "common/backend_api/MatchSettlement.h"

namespace common::backend_api {
namespace {

using nlohmann::json;

// Fills only the fields that every outcome has; the caller adds rank, winners, losers or
// opponentId where the outcome needs them.
PlayerSettlement Settled(std::string id, Outcome outcome) {
  PlayerSettlement s;
  s.playerId = std::move(id);
  s.outcome = outcome;
  return s;
}

// What is written reads back the same, every outcome, kind and claim included; JSON text in
// between, as on the wire.
TEST(MatchSettlementJsonTest, EveryShapeReadsBackAsWritten) {
  MatchSettlement settlement;
  settlement.matchId = "m-1";
  settlement.kind = MatchKind::Ranked;
  settlement.players = {{"A", "에이", 7}, {"B", "bee", -3}};
  PlayerSettlement place = Settled("A", Outcome::Place), team = Settled("B", Outcome::TeamWin);
  place.rank = 2;
  team.winners = 1;
  team.losers = 2;
  PlayerSettlement win = Settled("A", Outcome::RankedWin), loss = Settled("B", Outcome::RankedLoss);
  win.opponentId = "B";
  loss.opponentId = "A";
  settlement.settlements = {
      place, team, Settled("A", Outcome::TeamLoss), Settled("A", Outcome::Draw), Settled("A", Outcome::Deserted),
      win,   loss, Settled("B", Outcome::Nothing)};
  std::string error;
  // Dumping and parsing again matters: the reader then sees the number types that the parser picks
  // from text, not those that ToJson stored.
  const auto settlementBack = MatchSettlementFromJson(json::parse(ToJson(settlement).dump()), error);
  ASSERT_TRUE(settlementBack) << error;
  // Comparing JSON with JSON cannot notice a field that ToJson leaves out, as it would be missing
  // on both sides. The direct checks below cover some fields on their own; index 6 is the ranked
  // loss, whose opponent is "A".
  EXPECT_EQ(ToJson(*settlementBack), ToJson(settlement));
  ASSERT_EQ(settlementBack->settlements.size(), 8u);
  EXPECT_EQ(settlementBack->settlements[0].rank, 2);
  EXPECT_EQ(settlementBack->settlements[1].losers, 2);
  EXPECT_EQ(settlementBack->settlements[6].opponentId, "A");
  EXPECT_EQ(settlementBack->players[0].nickname, "에이");

  MatchRecord record;
  record.matchId = "m-2";
  record.room = "방";
  record.team = true;
  record.map = 4;
  record.players = settlement.players;
  // 12.25, -1.5 and 3.0 are exact in binary, so they can be compared without a tolerance.
  record.finishes = {{"bee", 12.25}};
  record.leavers = {{"에이", -1.5}};
  record.refusedFinishes = {{"bee", 3.0}};
  record.timedOut = true;
  record.decided = true;
  record.draw = true;
  const auto recordBack = MatchRecordFromJson(json::parse(ToJson(record).dump()), error);
  ASSERT_TRUE(recordBack) << error;
  EXPECT_EQ(ToJson(*recordBack), ToJson(record));

  for (const MatchClaim& claim : {MatchClaim{"m", ClaimKind::Silver, -100}, MatchClaim{"m", ClaimKind::Rank, 1007},
                                  MatchClaim{"m", ClaimKind::Dodge, 0}}) {
    const auto back = MatchClaimFromJson(json::parse(ToJson(claim).dump()), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->kind, claim.kind);
    EXPECT_EQ(back->value, claim.value);
  }
  // The first answer has no rating and must read back as having none, not as a rating of 0.
  for (const MatchClaimAnswer& answer : {MatchClaimAnswer{75, 175, std::nullopt}, MatchClaimAnswer{-200, 0, 980}}) {
    const auto back = MatchClaimAnswerFromJson(json::parse(ToJson(answer).dump()), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->silver, answer.silver);
    EXPECT_EQ(back->balance, answer.balance);
    EXPECT_EQ(back->rating, answer.rating);
  }
}

// A body of another shape gives nothing and says which field is wrong.
TEST(MatchSettlementJsonTest, AMalformedBodyIsRefusedNamingTheField) {
  // A valid body, so that each case below fails for its own change alone. In nlohmann::json,
  // braces holding only string-and-value pairs make an object and other braces an array; the extra
  // pair around the player therefore makes a list of one.
  const json settlement{{"matchId", "m"},
                        {"kind", "racing"},
                        {"players", {{{"playerId", "A"}, {"nickname", "a"}, {"team", 0}}}},
                        {"settlements", {{{"playerId", "A"}, {"outcome", "place"}, {"rank", 1}}}}};
  struct Case {
    const char* what;
    json body;
    const char* field;  // named in the error
  };
  auto with = [&](const json::json_pointer& at, json value) {
    json body = settlement;
    // Writing through a pointer replaces a value or adds a missing key: "tied" is not in the valid
    // body and is added as text. Passing nullptr stores a JSON null, so the player's "team" key
    // stays but holds no number.
    body[at] = std::move(value);
    return body;
  };
  auto without = [&](const char* key) {
    json body = settlement;
    // Removes a key of the outermost object only; nested fields are changed through the pointer
    // version.
    body.erase(key);
    return body;
  };
  const Case cases[] = {
      {"not an object", json::array(), "body"},
      {"no match id", without("matchId"), "matchId"},
      {"an unknown kind", with(json::json_pointer("/kind"), "chess"), "kind"},
      {"tied that is text", with(json::json_pointer("/settlements/0/tied"), "2"), "tied"},
      {"players not a list", with(json::json_pointer("/players"), "A"), "players"},
      {"a player without a team", with(json::json_pointer("/players/0/team"), nullptr), "team"},
      {"an unknown outcome", with(json::json_pointer("/settlements/0/outcome"), "won"), "outcome"},
      {"a rank that is text", with(json::json_pointer("/settlements/0/rank"), "1"), "rank"},
      {"a rank past 32 bits", with(json::json_pointer("/settlements/0/rank"), 1LL << 40), "rank"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_FALSE(MatchSettlementFromJson(c.body, error));
    // For the rank of 1 << 40, cutting the number to 32 bits would give 0, so the reader has to
    // check the range before it narrows.
    EXPECT_NE(error.find(c.field), std::string::npos) << error;
  }

  std::string error;
  // The bad value sits inside a list entry, and the error must still name the inner field, not
  // just "finishes".
  EXPECT_FALSE(MatchRecordFromJson({{"matchId", "m"},
                                    {"room", "r"},
                                    {"kind", "racing"},
                                    {"map", 1},
                                    {"finishes", {{{"nickname", "a"}, {"atSeconds", "soon"}}}}},
                                   error));
  EXPECT_NE(error.find("atSeconds"), std::string::npos) << error;
  EXPECT_FALSE(MatchClaimFromJson({{"matchId", "m"}, {"kind", "gold"}}, error));
  EXPECT_NE(error.find("kind"), std::string::npos) << error;
  EXPECT_FALSE(MatchClaimAnswerFromJson({{"silver", 1}}, error));
  EXPECT_NE(error.find("balance"), std::string::npos) << error;
}

// An unsigned number past the signed 64-bit range is refused, not wrapped into a negative
// claim or balance.
TEST(MatchSettlementJsonTest, AHugeUnsignedNumberIsOutOfRange) {
  std::string error;
  // This is 2^64 - 1, which the JSON parser keeps as an unsigned number; read as a signed 64-bit
  // value it would become -1.
  const json claim = json::parse(R"({"matchId": "m", "kind": "silver", "value": 18446744073709551615})");
  EXPECT_FALSE(MatchClaimFromJson(claim, error));
  EXPECT_NE(error.find("value"), std::string::npos) << error;
  // 2^63 is one more than the largest signed 64-bit value, so this is the smallest number that
  // must be refused. The balance is valid, which leaves "silver" as the field to name.
  const json answer = json::parse(R"({"silver": 9223372036854775808, "balance": 0})");
  EXPECT_FALSE(MatchClaimAnswerFromJson(answer, error));
  EXPECT_NE(error.find("silver"), std::string::npos) << error;
}

}  // namespace
}  // namespace common::backend_api
