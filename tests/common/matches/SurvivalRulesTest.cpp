/*
 * Checks how a survival match ends and how its places and silver are shared out. A view carries
 * the solo flag, the number of starters, the eliminated in the order they went out, the leavers,
 * the players present and, for team matches, the deaths of each side. Solo cases turn on who is
 * out, team cases on the deaths per side or an empty side.
 */
#include <gtest/gtest.h>

#include "common/matches/SurvivalRules.h"

namespace common::matches::testing {
namespace {

// Takes deaths before team, the reverse of the struct's order, so that solo cases can leave the
// team out.
SurvivalPlayer P(const char* name, std::int32_t deaths, std::int32_t team = 0) { return {name, team, deaths}; }

TEST(SurvivalRulesTest, ASoloMatchEndsWhenOneStarterIsLeftStanding) {
  struct Case {
    const char* what;
    SurvivalView match;
    EndDecision decision;
  };
  // As in a race, a name that is both eliminated and gone counts once. Being the last one present
  // is a draw only if nobody was eliminated, and a match that began with one starter does not end
  // for that reason.
  const Case cases[] = {
      {"first elimination of three", {true, 3, {"a"}, {}, {P("a", 10), P("b", 2), P("c", 4)}}, {false, false}},
      {"second elimination of three", {true, 3, {"a", "c"}, {}, {P("a", 10), P("b", 2), P("c", 10)}}, {true, false}},
      {"a leaver and an elimination", {true, 3, {"a"}, {"c"}, {P("a", 10), P("b", 2)}}, {true, false}},
      {"alone after an elimination", {true, 2, {"a"}, {"a"}, {P("b", 3)}}, {true, false}},
      {"alone, nobody eliminated", {true, 3, {}, {"b", "c"}, {P("a", 1)}}, {true, true}},
      {"a lone starter plays on", {true, 1, {}, {}, {P("a", 12)}}, {false, false}},
      {"nobody left", {true, 2, {}, {"a", "b"}, {}}, {true, false}},
  };
  for (const auto& c : cases) {
    const auto decision = CheckSurvivalEnd(c.match);
    EXPECT_EQ(decision.ended, c.decision.ended) << c.what;
    EXPECT_EQ(decision.draw, c.decision.draw) << c.what;
  }
}

TEST(SurvivalRulesTest, ATeamMatchEndsAtASidesFifteenthDeathOrWhenASideIsGone) {
  const std::vector<SurvivalPlayer> players{P("a", 0, 0), P("b", 0, 1)};
  EXPECT_FALSE(CheckSurvivalEnd({false, 2, {}, {}, players, {14, 3}}).ended);
  EXPECT_TRUE(CheckSurvivalEnd({false, 2, {}, {}, players, {15, 3}}).ended);
  // Side 1 has no player left, so the match ends as a draw although neither side has a death.
  const auto gone = CheckSurvivalEnd({false, 2, {}, {"b"}, {P("a", 0, 0)}, {0, 0}});
  EXPECT_TRUE(gone.ended && gone.draw);
  EXPECT_EQ(SurvivalSideResult({15, 3}, 1), SideResult::Win);
  EXPECT_EQ(SurvivalSideResult({15, 3}, 0), SideResult::Loss);
  EXPECT_EQ(SurvivalSideResult({7, 7}, 0), SideResult::Draw);
}

TEST(SurvivalRulesTest, TiedPlayersShareThePlacesTheyHold) {
  struct Case {
    const char* what;
    SurvivalView match;
    const char* who;
    SurvivalPlace place;
  };
  // Tied players take the lowest place they cover and split the silver of those places, rounded
  // down: b and c hold places 1 and 2 of four, (100 + 75) / 2 = 87. Three tied of three get (75 +
  // 50 + 0) / 3 = 41. Eliminated players do not tie on equal deaths; the first one out ranks last.
  const Case cases[] = {
      {"two tied fewest of four", {true, 4, {}, {}, {P("a", 3), P("b", 1), P("c", 1), P("d", 5)}}, "b", {2, 2, 87}},
      {"the last of four", {true, 4, {}, {}, {P("a", 3), P("b", 1), P("c", 1), P("d", 5)}}, "d", {4, 1, 0}},
      {"three tied of three", {true, 3, {}, {}, {P("a", 2), P("b", 2), P("c", 2)}}, "a", {3, 3, 41}},
      {"the survivor beats the eliminated",
       {true, 3, {"a", "c"}, {}, {P("a", 10), P("b", 9), P("c", 10)}},
       "b",
       {1, 1, 75}},
      {"the first eliminated is last", {true, 3, {"a", "c"}, {}, {P("a", 10), P("b", 9), P("c", 10)}}, "a", {3, 1, 0}},
      {"a lone player", {true, 1, {}, {}, {P("a", 4)}}, "a", {1, 1, 0}},
  };
  for (const auto& c : cases) {
    const auto place = SoloSurvivalPlace(c.match, c.who);
    EXPECT_EQ(place.lowestRank, c.place.lowestRank) << c.what;
    EXPECT_EQ(place.tied, c.place.tied) << c.what;
    EXPECT_EQ(place.silver, c.place.silver) << c.what;
  }
  EXPECT_EQ(EliminatedLeaverSilver(0), 0);
  EXPECT_EQ(EliminatedLeaverSilver(1), 50);
  EXPECT_EQ(EliminatedLeaverSilver(9), 0);
}

}  // namespace
}  // namespace common::matches::testing
