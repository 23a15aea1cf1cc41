#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "tests/services/backend/BackendApiTest.h"

namespace services::backend::testing {
namespace {

// Positions come from bucket counts kept beside the statistics. Here many players move up
// and down across bucket edges (negative values included) and every position is compared
// with a plain sort of the values.
class LeaderboardIndexTest : public BackendApiTest {
 protected:
  TitleConfig Config() override {
    TitleConfig config = ShippedConfig();
    for (StatisticConfig& statistic : config.statistics) {
      if (statistic.name == "rank") statistic.bucketWidth = 7;
    }
    return config;
  }

  // The board as a plain sort: highest value first, ties by account id.
  std::vector<std::pair<std::int64_t, std::string>> Expected() const {
    std::vector<std::pair<std::int64_t, std::string>> rows;
    for (const auto& [id, value] : values) rows.emplace_back(value, id);
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
      return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    return rows;
  }

  void ExpectBoardMatches() {
    Store& store = server->GetStore();
    const auto expected = Expected();
    std::vector<LeaderboardRow> board;
    for (std::int64_t start = 0; start < static_cast<std::int64_t>(expected.size()) + 30; start += 30) {
      for (const LeaderboardRow& row : store.Leaderboard("rank", start, 30)) board.push_back(row);
    }
    ASSERT_EQ(board.size(), expected.size());
    for (std::size_t i = 0; i < board.size(); ++i) {
      ASSERT_EQ(board[i].position, static_cast<std::int64_t>(i));
      ASSERT_EQ(board[i].value, expected[i].first) << i;
      ASSERT_EQ(board[i].playerId, expected[i].second) << i;
    }
    for (std::size_t i = 0; i < expected.size(); i += 7) {
      const auto around = store.LeaderboardAround("rank", expected[i].second, 1);
      ASSERT_EQ(around.size(), 1u);
      EXPECT_EQ(around[0].position, static_cast<std::int64_t>(i));
    }
  }

  std::map<std::string, std::int64_t> values;
};

TEST_P(LeaderboardIndexTest, PositionsMatchAPlainSortThroughChangesAndARebuild) {
  Store& store = server->GetStore();
  std::mt19937 random(11);
  std::uniform_int_distribution<std::int64_t> value(-60, 60);
  std::vector<std::string> ids;
  for (int i = 0; i < 120; ++i) ids.push_back(store.CreateCustomIdAccount("p" + std::to_string(i)));
  for (const std::string& id : ids) {
    values[id] = value(random);
    store.UpdateStatistics(id, {{"rank", values[id]}});
  }
  ExpectBoardMatches();
  // Moves within a bucket, across buckets, onto ties, down and up.
  for (int round = 0; round < 200; ++round) {
    const std::string& id = ids[static_cast<std::size_t>(random() % ids.size())];
    values[id] = value(random);
    store.UpdateStatistics(id, {{"rank", values[id]}});
  }
  ExpectBoardMatches();
  // The buckets are rebuilt from the statistics at start.
  store.Prepare();
  ExpectBoardMatches();
  EXPECT_TRUE(store.Leaderboard("rank", 500, 10).empty());
}

INSTANTIATE_TEST_SUITE_P(Storage, LeaderboardIndexTest, ::testing::Values(Storage::Sqlite, Storage::Postgres),
                         StorageName);

}  // namespace
}  // namespace services::backend::testing
