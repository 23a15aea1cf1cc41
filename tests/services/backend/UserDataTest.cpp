/*
 * Checks the small key and value store that each account has on the server, along with the title
 * data. The account is taken from the session ticket, so two players writing the same key do not
 * see each other's values. The limits test fills one account step by step, so its calls depend on
 * their order.
 */
#include <gtest/gtest.h>

#include "tests/services/backend/BackendApiTest.h"

namespace services::backend::testing {
namespace {

using nlohmann::json;

using UserDataTest = BackendApiTest;

TEST_P(UserDataTest, EachAccountReadsAndWritesOnlyItsOwnData) {
  const auto [a, ticketA] = server->NewPlayer("a");
  const auto [b, ticketB] = server->NewPlayer("b");
  ASSERT_EQ(server->Post("/v1/user-data/update", {{"data", {{"Stage", "3"}, {"DeviceId", "dev-a"}}}}, ticketA).status,
            200);
  ASSERT_EQ(server->Post("/v1/user-data/update", {{"data", {{"Stage", "7"}}}}, ticketB).status, 200);
  EXPECT_EQ(server->Post("/v1/user-data/get", json::object(), ticketA).body["data"],
            json({{"DeviceId", "dev-a"}, {"Stage", "3"}}));
  // Only the first player has this key, so the second gets an empty object rather than an error or
  // the other's value.
  EXPECT_EQ(server->Post("/v1/user-data/get", {{"keys", {"DeviceId"}}}, ticketB).body["data"], json::object());
  // An account id in the body does not change whose data is read.
  EXPECT_EQ(server->Post("/v1/user-data/get", {{"playerId", a}}, ticketB).body["data"], json({{"Stage", "7"}}));
  // A null value removes the key, and keys that the update does not name stay as they were.
  ASSERT_EQ(server->Post("/v1/user-data/update", {{"data", {{"DeviceId", nullptr}}}}, ticketA).status, 200);
  EXPECT_EQ(server->Post("/v1/user-data/get", json::object(), ticketA).body["data"], json({{"Stage", "3"}}));
}

TEST_P(UserDataTest, AdministratorKeysAndLimitsAreEnforced) {
  const auto [a, ticket] = server->NewPlayer("a");
  EXPECT_EQ(server->Post("/v1/user-data/update", {{"data", {{"IsTester", "True"}}}}, ticket).Kind(), "not_allowed");
  EXPECT_EQ(server->Post("/v1/user-data/update", {{"data", {{"Stage", 3}}}}, ticket).Kind(), "invalid_request");
  EXPECT_EQ(server->Post("/v1/user-data/update", {{"data", {{"Stage", std::string(1025, 'x')}}}}, ticket).Kind(),
            "limit_exceeded");
  json many = json::object();
  for (int i = 0; i < 30; ++i) many["k" + std::to_string(i)] = "v";
  ASSERT_EQ(server->Post("/v1/user-data/update", {{"data", many}}, ticket).status, 200);
  // These 21 keys on top of the 30 stored would make 51. The update is refused as a whole: the
  // size is still 30 afterwards, with none of the 21 kept.
  json more = json::object();
  for (int i = 30; i < 51; ++i) more["k" + std::to_string(i)] = "v";
  EXPECT_EQ(server->Post("/v1/user-data/update", {{"data", more}}, ticket).Kind(), "limit_exceeded");
  EXPECT_EQ(server->Post("/v1/user-data/get", json::object(), ticket).body["data"].size(), 30u);

  // The final `true` lets the store write the key that the route refused above. The player cannot
  // set it but can read it.
  server->GetStore().UpdateUserData(a, {{"IsTester", "True"}}, true);
  EXPECT_EQ(server->Post("/v1/user-data/get", {{"keys", {"IsTester"}}}, ticket).body["data"]["IsTester"], "True");
}

TEST_P(UserDataTest, TitleDataHoldsTheVersion) {
  const auto [a, ticket] = server->NewPlayer("a");
  EXPECT_EQ(server->Post("/v1/title-data", json::object(), ticket).body["data"], json({{"version", "0.1"}}));
}

INSTANTIATE_TEST_SUITE_P(Storage, UserDataTest, ::testing::Values(Storage::Sqlite, Storage::Postgres), StorageName);

}  // namespace
}  // namespace services::backend::testing
