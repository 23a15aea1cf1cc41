/*
 * Sends competing requests to one server at the same moment and checks that the outcome equals
 * some one-after-another order. RaceOf holds its threads at a flag, releases them together and
 * counts the successes. Each Post opens its own HTTP client, so the requests can overlap on the
 * server. Players and gold are set up before the race, and balances are read only after all
 * threads have been joined.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "tests/services/backend/BackendApiTest.h"

namespace services::backend::testing {
namespace {

using nlohmann::json;

using ConcurrencyTest = BackendApiTest;

// Runs `attempt` on `threads` threads released together; returns how many succeeded.
int RaceOf(int threads, const std::function<bool(int)>& attempt) {
  std::atomic<bool> go{false};
  std::atomic<int> wins{0};
  std::vector<std::thread> racers;
  for (int i = 0; i < threads; ++i) {
    // i is captured by value because the loop changes it while threads start. The rest may be
    // references, since every thread is joined before this function returns.
    racers.emplace_back([&, i] {
      while (!go) std::this_thread::yield();
      if (attempt(i)) ++wins;
    });
  }
  go = true;
  // Joining first makes the count complete; destroying a thread that is still joinable would end
  // the process.
  for (std::thread& racer : racers) racer.join();
  return wins;
}

TEST_P(ConcurrencyTest, SimultaneousPurchasesOfOneItemChargeOnce) {
  const auto [id, ticket] = server->NewPlayer("a");
  // 5000 would pay for three at 1500 each, so only the rule of one per account can stop the
  // second. One charge leaves 3500.
  Fund(id, 5000, 0);
  const json body{{"itemId", "Alphago"}, {"storeId", "Character"}, {"currency", "GD"}, {"price", 1500}};
  const int wins = RaceOf(12, [&, t = ticket](int) { return server->Post("/v1/purchase", body, t).status == 200; });
  EXPECT_EQ(wins, 1);
  EXPECT_EQ(server->Post("/v1/inventory", json::object(), ticket).body["balances"]["GD"], 3500);
}

TEST_P(ConcurrencyTest, SimultaneousPurchasesNeverSpendMoreThanTheBalance) {
  const auto [id, ticket] = server->NewPlayer("a");
  Fund(id, 3500, 0);  // enough for three exchanges, not four
  const json body{{"itemId", "exchange"}, {"currency", "GD"}, {"price", 1000}};
  const int wins = RaceOf(10, [&, t = ticket](int) { return server->Post("/v1/purchase", body, t).status == 200; });
  EXPECT_EQ(wins, 3);
  const Answer inventory = server->Post("/v1/inventory", json::object(), ticket);
  EXPECT_EQ(inventory.body["balances"]["GD"], 500);
  // Each exchange grants 3000 silver, so 9000 shows that exactly the three paid ones delivered.
  EXPECT_EQ(inventory.body["balances"]["SV"], 9000);
}

TEST_P(ConcurrencyTest, OfManyAccountsClaimingOneNameExactlyOneGetsIt) {
  std::vector<std::string> tickets;
  for (int i = 0; i < 8; ++i) tickets.push_back(server->NewPlayer("p" + std::to_string(i)).second);
  const int wins = RaceOf(8, [&](int i) {
    return server->Post("/v1/profile/display-name", {{"displayName", "TheOne"}}, tickets[static_cast<std::size_t>(i)])
               .status == 200;
  });
  EXPECT_EQ(wins, 1);
}

TEST_P(ConcurrencyTest, OfManyAccountsClaimingLookAlikesOfOneNameExactlyOneGetsOne) {
  // Different unique keys, one skeleton: only the look-alike check can keep them apart.
  const char* names[] = {"NinjaKing",  "NinjaKıng", "ＮｉｎｊａＫｉｎｇ", "NіnjaKing",
                         "ＮinjaKing", "NinjaKIng", "NinjaKing1x",        "Ninja𝐊ing"};
  std::vector<std::string> tickets;
  for (int i = 0; i < 8; ++i) tickets.push_back(server->NewPlayer("p" + std::to_string(i)).second);
  // The index picks both name and ticket, so each account asks for its own spelling. Seven of the
  // names compete for one win, and the eighth adds its own.
  const int wins = RaceOf(8, [&](int i) {
    const auto n = static_cast<std::size_t>(i);
    return server->Post("/v1/profile/display-name", {{"displayName", names[n]}}, tickets[n]).status == 200;
  });
  // "NinjaKing1x" is not a look-alike and always wins its own name.
  EXPECT_EQ(wins, 2);
}

TEST_P(ConcurrencyTest, ConcurrentRewardsAndPenaltiesAllCount) {
  const auto [id, ticket] = server->NewPlayer("a");
  // Eight rewards of 300 and eight penalties of 100 leave 1600. A penalty may arrive before any
  // reward, so the total holds only if its full 100 counts even then.
  const int done = RaceOf(16, [&, t = ticket](int i) {
    const char* path = i % 2 == 0 ? "/v1/currency/add" : "/v1/currency/subtract";
    return server->Post(path, {{"currency", "SV"}, {"amount", i % 2 == 0 ? 300 : 100}}, t).status == 200;
  });
  EXPECT_EQ(done, 16);
  EXPECT_EQ(server->Post("/v1/inventory", json::object(), ticket).body["balances"]["SV"], 8 * 300 - 8 * 100);
}

INSTANTIATE_TEST_SUITE_P(Storage, ConcurrencyTest, ::testing::Values(Storage::Sqlite, Storage::Postgres), StorageName);

}  // namespace
}  // namespace services::backend::testing
