/*
 * Checks statistics and leaderboards through the HTTP API, once for each storage kind. Stat and
 * Update build and send a player's own writes; ratings are put straight into the store, since a
 * client may not write them. The tests then read back through the statistics and leaderboard
 * routes, and after a refused update they also check that nothing was stored.
 */
#include <gtest/gtest.h>

#include "tests/services/backend/BackendApiTest.h"

namespace services::backend::testing {
namespace {

using nlohmann::json;

using RecordsTest = BackendApiTest;

// Both inner pairs begin with a string, so the json library builds an object, not an array of
// arrays.
json Stat(const std::string& name, std::int64_t value) { return {{"name", name}, {"value", value}}; }

Answer Update(const BackendTestServer& server, const std::string& ticket, json list) {
  return server.Post("/v1/statistics/update", {{"statistics", std::move(list)}}, ticket);
}

TEST_P(RecordsTest, StatisticsCombineByTheirKind) {
  const auto [id, ticket] = server->NewPlayer("a");
  // The first update sets the values and the second shows how they combine: 100 + 60 gives 160,
  // while -6000 is lower than -5000 and leaves it in place.
  Answer answer = Update(*server, ticket, {Stat("exp", 100), Stat("stage1", -5000)});
  ASSERT_EQ(answer.status, 200) << answer.body;
  answer = Update(*server, ticket, {Stat("exp", 60), Stat("stage1", -6000)});
  // exp: a sum; a stage: the best (highest) value; rank (written by match settlements): the last value.
  EXPECT_EQ(answer.body["statistics"], json::array({Stat("exp", 160), Stat("stage1", -5000)}));
  server->GetStore().UpdateStatistics(id, {{"rank", 1020}});
  server->GetStore().UpdateStatistics(id, {{"rank", 990}});
  // The answer lists exp before rank although rank was asked for first, and stage2, never written,
  // is left out instead of being reported as 0.
  const Answer read = server->Post("/v1/statistics/get", {{"names", {"rank", "exp", "stage2"}}}, ticket);
  EXPECT_EQ(read.body["statistics"], json::array({Stat("exp", 160), Stat("rank", 990)}));
}

// The rating is what ranked matches settle; a client writing it, alone or beside another
// statistic, is refused whole.
TEST_P(RecordsTest, ThePlayerCannotWriteTheRating) {
  const auto [id, ticket] = server->NewPlayer("a");
  EXPECT_EQ(Update(*server, ticket, {Stat("rank", 1500)}).Kind(), "not_allowed");
  // exp alone would be accepted, as the last line of this test shows, so it is rank that brings
  // down the whole update.
  const Answer both = Update(*server, ticket, {Stat("exp", 10), Stat("rank", 1500)});
  EXPECT_EQ(both.status, 403);
  EXPECT_EQ(both.Kind(), "not_allowed");
  EXPECT_TRUE(server->Post("/v1/statistics/get", json::object(), ticket).body["statistics"].empty());
  EXPECT_EQ(Update(*server, ticket, {Stat("exp", 10)}).status, 200);
}

TEST_P(RecordsTest, BadStatisticUpdatesAreRefusedWhole) {
  const auto [id, ticket] = server->NewPlayer("a");
  // Eleven different names, each used once, so the refusal is about the count and not a duplicate.
  json eleven = json::array();
  for (int i = 1; i <= 11; ++i) eleven.push_back(Stat("stage" + std::to_string(i), -1000));
  struct Case {
    const char* what;
    json list;
    const char* kind;
  };
  // Several cases hold an entry that would be fine by itself, such as exp 5 beside the unknown
  // stage99; the check after the loop shows that it was not written either. 1LL << 40 fits in 64
  // bits but not in the 32 a value may take.
  const Case cases[] = {
      {"a name twice", {Stat("exp", 1), Stat("exp", 2)}, "duplicate"},
      {"more than the limit", eleven, "limit_exceeded"},
      {"an unknown statistic", {Stat("exp", 5), Stat("stage99", 1)}, "invalid_request"},
      {"a value past 32 bits", {Stat("stage1", 1LL << 40)}, "invalid_request"},
      {"nothing", json::array(), "invalid_request"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Update(*server, ticket, c.list).Kind(), c.kind);
  }
  EXPECT_TRUE(server->Post("/v1/statistics/get", json::object(), ticket).body["statistics"].empty());
  // exp is a sum, so the largest 32-bit value is accepted once and adding 1 is refused instead of
  // wrapping to a negative number.
  ASSERT_EQ(Update(*server, ticket, {Stat("exp", INT32_MAX)}).status, 200);
  EXPECT_EQ(Update(*server, ticket, {Stat("exp", 1)}).Kind(), "limit_exceeded");
}

TEST_P(RecordsTest, LeaderboardsRunHighestFirstFromPositionZeroWithTheSentinelLast) {
  std::vector<std::pair<std::string, std::string>> players;
  // Times are stored negated, so highest first means fastest first. Two players share -1000 to
  // cover a tie.
  const std::int64_t times[] = {-3000, -1000, -2000, -4000, -1000};
  for (int i = 0; i < 5; ++i) {
    players.push_back(server->NewPlayer("p" + std::to_string(i)));
    ASSERT_EQ(Update(*server, players.back().second, {Stat("stage2", times[i])}).status, 200);
  }
  // Taken after the loop, because a push_back could move the strings and leave this reference
  // dangling.
  const std::string& ticket = players[0].second;
  const Answer board = server->Post("/v1/leaderboard", {{"statistic", "stage2"}, {"start", 0}, {"max", 10}}, ticket);
  ASSERT_EQ(board.status, 200);
  const json& rows = board.body["rows"];
  // Five players and the sentinel.
  ASSERT_EQ(rows.size(), 6u);
  std::vector<std::int64_t> values;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Position is simply the row's index, so the two tied players get 0 and 1 and don't share a
    // place.
    EXPECT_EQ(rows[i]["position"], i);
    values.push_back(rows[i]["value"]);
  }
  EXPECT_EQ(values, (std::vector<std::int64_t>{-1000, -1000, -2000, -3000, -4000, INT32_MIN}));
  EXPECT_EQ(rows[5]["playerId"], server->Config().sentinelId);

  // The sentinel's position is the number of players with a time.
  const Answer sentinel =
      server->Post("/v1/leaderboard/around",
                   {{"statistic", "stage2"}, {"playerId", server->Config().sentinelId}, {"max", 1}}, ticket);
  // A window of one row is just the sentinel itself. Five players have a stage2 time, hence
  // position 5; nobody has one for stage9, hence 0 below.
  ASSERT_EQ(sentinel.body["rows"].size(), 1u);
  EXPECT_EQ(sentinel.body["rows"][0]["position"], 5);
  const Answer empty =
      server->Post("/v1/leaderboard/around",
                   {{"statistic", "stage9"}, {"playerId", server->Config().sentinelId}, {"max", 1}}, ticket);
  EXPECT_EQ(empty.body["rows"][0]["position"], 0);

  // Of positions 0 to 5, starting at 4 leaves two rows, however many more are asked for.
  const Answer page = server->Post("/v1/leaderboard", {{"statistic", "stage2"}, {"start", 4}, {"max", 20}}, ticket);
  ASSERT_EQ(page.body["rows"].size(), 2u);
  EXPECT_EQ(page.body["rows"][0]["position"], 4);
  // Too large a page has its own error kind, while an unknown statistic and a negative start are
  // both invalid requests.
  EXPECT_EQ(server->Post("/v1/leaderboard", {{"statistic", "stage2"}, {"start", 0}, {"max", 101}}, ticket).Kind(),
            "limit_exceeded");
  EXPECT_EQ(server->Post("/v1/leaderboard", {{"statistic", "nope"}, {"start", 0}, {"max", 1}}, ticket).Kind(),
            "invalid_request");
  EXPECT_EQ(server->Post("/v1/leaderboard", {{"statistic", "stage2"}, {"start", -1}, {"max", 1}}, ticket).Kind(),
            "invalid_request");
}

TEST_P(RecordsTest, AroundAPlayerCentresTheWindowAndStaysInsideTheBoard) {
  std::vector<std::pair<std::string, std::string>> players;
  for (int i = 0; i < 9; ++i) {
    players.push_back(server->NewPlayer("p" + std::to_string(i)));
    // Ratings run 2000, 1990, down to 1920, so player i stands at position i and the expected
    // windows can be read off directly.
    server->GetStore().UpdateStatistics(players.back().first, {{"rank", 2000 - i * 10}});
  }
  // No playerId is sent, so the window is built around the player whose ticket is used.
  auto around = [&](int who, int max) {
    const Answer answer = server->Post("/v1/leaderboard/around", {{"statistic", "rank"}, {"max", max}},
                                       players[static_cast<std::size_t>(who)].second);
    std::vector<std::int64_t> positions;
    for (const json& row : answer.body["rows"]) positions.push_back(row["position"]);
    return positions;
  };
  EXPECT_EQ(around(4, 1), (std::vector<std::int64_t>{4}));
  // Five rows around position 4 put two on each side. At either end the window shifts instead of
  // shrinking: position 0 gives 0 to 4, and position 8 gives 4 to 8.
  EXPECT_EQ(around(4, 5), (std::vector<std::int64_t>{2, 3, 4, 5, 6}));
  EXPECT_EQ(around(0, 5), (std::vector<std::int64_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(around(8, 5), (std::vector<std::int64_t>{4, 5, 6, 7, 8}));
  // Asking for more than the board holds returns all of it: nine players and, unlike on the stage
  // boards, no sentinel row.
  EXPECT_EQ(around(1, 20).size(), 9u);
  // A player without the statistic has no row; an unknown player is an error.
  const auto [newcomer, ticket] = server->NewPlayer("new");
  EXPECT_TRUE(server->Post("/v1/leaderboard/around", {{"statistic", "rank"}, {"max", 1}}, ticket).body["rows"].empty());
  EXPECT_EQ(
      server->Post("/v1/leaderboard/around", {{"statistic", "rank"}, {"playerId", "FFFF"}, {"max", 1}}, ticket).Kind(),
      "account_not_found");
}

TEST_P(RecordsTest, LeaderboardRowsCarryDisplayNames) {
  const auto [id, ticket] = server->NewPlayer("a");
  // A name outside ASCII checks that the text survives storage and JSON unchanged.
  ASSERT_EQ(server->Post("/v1/profile/display-name", {{"displayName", "별바위"}}, ticket).status, 200);
  ASSERT_EQ(Update(*server, ticket, {Stat("stage3", -12345)}).status, 200);
  const Answer board = server->Post("/v1/leaderboard", {{"statistic", "stage3"}, {"start", 0}, {"max", 1}}, ticket);
  // Compares the whole row, so an extra or missing field fails the test as well.
  EXPECT_EQ(board.body["rows"][0],
            json({{"playerId", id}, {"displayName", "별바위"}, {"position", 0}, {"value", -12345}}));
}

// Each TEST_P above runs once per storage kind, so both must give the same order, positions and
// errors; StorageName supplies the suffix that tells the runs apart.
INSTANTIATE_TEST_SUITE_P(Storage, RecordsTest, ::testing::Values(Storage::Sqlite, Storage::Postgres), StorageName);

}  // namespace
}  // namespace services::backend::testing
