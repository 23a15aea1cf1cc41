/*
 * Checks the race rules as plain functions: a view of the race goes in, and a decision, a rank or
 * an amount of silver comes out. A view lists the solo flag, the number of starters, the
 * finishers, the leavers and the players still present, in that order. The same kind of view feeds
 * both the end check and the choice of the winning side.
 */
#include <gtest/gtest.h>

#include "common/matches/RaceRules.h"

namespace common::matches::testing {
namespace {

// Each player gets a team of its own, counted up from 100, so a, b and c hold 100, 101 and 102 and
// no two share a side.
std::vector<RacePlayer> Solo(std::initializer_list<const char*> names) {
  std::vector<RacePlayer> players;
  std::int32_t team = 100;
  for (const char* name : names) players.push_back({name, team++});
  return players;
}

TEST(RaceRulesTest, ASoloRaceEndsWhenOneStarterIsLeftOnTheCourse) {
  struct Case {
    const char* what;
    RaceView race;
    EndDecision decision;
  };
  // The race ends once the starters minus the distinct names among finishers and leavers come to 1
  // or less. With 4 starters, finishers a and b and leaver a, 2 remain and it goes on. A single
  // player still present turns the end into a draw, finished or not.
  const Case cases[] = {
      {"race of 2, first finish", {true, 2, {"a"}, {}, Solo({"a", "b"})}, {true, false}},
      {"race of 3, first finish", {true, 3, {"a"}, {}, Solo({"a", "b", "c"})}, {false, false}},
      {"race of 3, second finish", {true, 3, {"a", "b"}, {}, Solo({"a", "b", "c"})}, {true, false}},
      {"race of 4, a finisher and a leaver", {true, 4, {"a"}, {"b"}, Solo({"a", "c", "d"})}, {false, false}},
      {"race of 4, finisher left counts once", {true, 4, {"a", "b"}, {"a"}, Solo({"b", "c", "d"})}, {false, false}},
      {"a spectator leaving counts", {true, 3, {"a"}, {"watcher"}, Solo({"a", "b", "c"})}, {true, false}},
      {"everyone else left", {true, 3, {}, {"b", "c"}, Solo({"a"})}, {true, true}},
      {"alone from the start", {true, 1, {"a"}, {}, Solo({"a"})}, {true, true}},
  };
  for (const auto& c : cases) {
    const auto decision = CheckRacingEnd(c.race);
    EXPECT_EQ(decision.ended, c.decision.ended) << c.what;
    EXPECT_EQ(decision.draw, c.decision.draw) << c.what;
  }
}

TEST(RaceRulesTest, ATeamRaceEndsAtTheFirstFinishOrWhenASideIsEmpty) {
  const std::vector<RacePlayer> three{{"a", 0}, {"b", 1}, {"c", 1}};
  EXPECT_FALSE(CheckRacingEnd({false, 3, {}, {}, three}).ended);
  EXPECT_TRUE(CheckRacingEnd({false, 3, {"c"}, {}, three}).ended);
  // Nobody has finished, but a was all of side 0, so its leaving ends the race as a draw.
  const auto empty = CheckRacingEnd({false, 3, {}, {"a"}, {{"b", 1}, {"c", 1}}});
  EXPECT_TRUE(empty.ended && empty.draw);

  const auto single = DecideTeams({false, 3, {"a"}, {}, three});
  ASSERT_TRUE(single);
  EXPECT_EQ(single->winningTeam, 0);
  EXPECT_EQ(TeamReward(single->winners, single->losers), 100);
  // Silver follows the sizes of the sides: one beating two earned 100 above, two beating one earn
  // 50.
  const auto pair = DecideTeams({false, 3, {"b"}, {}, three});
  ASSERT_TRUE(pair);
  EXPECT_EQ(TeamReward(pair->winners, pair->losers), 50);
  // A finisher missing from the player list has no side to credit, so the result is empty.
  EXPECT_FALSE(DecideTeams({false, 3, {"gone"}, {}, three}));
}

TEST(RaceRulesTest, PlacesAndTheirSilver) {
  const std::vector<std::string> finishers{"a", "b"};
  EXPECT_EQ(MyRank(finishers, "a"), 1);
  EXPECT_EQ(MyRank(finishers, "b"), 2);
  EXPECT_EQ(MyRank(finishers, "c"), 3);
  // Rows stand for 2 to 4 players and columns for ranks 1 to 4: 3 players at rank 2 read
  // byPlayers[1][1], which is 50.
  const std::array<std::array<std::int32_t, 4>, 3> byPlayers{{{50, 0, 0, 0}, {75, 50, 0, 0}, {100, 75, 50, 0}}};
  for (int players = 2; players <= 4; ++players) {
    for (int rank = 1; rank <= 4; ++rank) {
      EXPECT_EQ(IndividualReward(players, rank), byPlayers[players - 2][rank - 1]) << players << " " << rank;
    }
  }
  EXPECT_EQ(IndividualReward(4, 0), 0);  // outside the table
  EXPECT_EQ(IndividualReward(9, 1), 0);
}

TEST(RaceRulesTest, LeavingIsDesertingOnlyWhileTheMatchCountsThePlayer) {
  struct Case {
    bool spectator;
    int players;
    bool decided, solo, finished, dodge;
  };
  // Having finished excuses a leaver in a solo race but not in a team race, as the rows with
  // finished set show.
  const Case cases[] = {
      {true, 4, false, true, false, false},  {false, 1, false, true, false, false},
      {false, 4, true, true, false, false},  {false, 4, false, true, false, true},
      {false, 4, false, true, true, false},  {false, 4, false, false, true, true},
      {false, 2, false, false, false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsDodge(c.spectator, c.players, c.decided, c.solo, c.finished), c.dodge)
        << c.spectator << c.players << c.decided << c.solo << c.finished;
  }
}

}  // namespace
}  // namespace common::matches::testing
