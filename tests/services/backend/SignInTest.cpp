/*
 * Checks how players sign in and how long a sign-in lasts. A device first trades its id and secret
 * for a code, then trades the code for a session ticket; a custom id gets its ticket in one step.
 * Codes and tickets are checked against the test server's clock, which the tests move forward by a
 * whole lifetime. The other tests cover which calls need a ticket, what logout does to it, and
 * what a new account holds.
 */
#include <gtest/gtest.h>

#include "tests/services/backend/BackendApiTest.h"

namespace services::backend::testing {
namespace {

using nlohmann::json;

using SignInTest = BackendApiTest;

const std::string kDevice = "0123456789abcdef0123456789abcdef";
const std::string kSecret = std::string(64, 'a');

// Gives an empty string when the server refuses, so a caller can assert on the result instead of
// reading an answer that has no code.
std::string DeviceCode(const BackendTestServer& server, const std::string& device, const std::string& secret) {
  const Answer answer = server.Post("/v1/device/code", {{"deviceId", device}, {"deviceSecret", secret}});
  return answer.status == 200 ? answer.body["code"].get<std::string>() : std::string();
}

TEST_P(SignInTest, ADeviceCodeSignsInOnceAndCreatesTheAccountOnlyWhenAsked) {
  std::string code = DeviceCode(*server, kDevice, kSecret);
  ASSERT_FALSE(code.empty());
  Answer refused = server->Post("/v1/login/code", {{"code", code}, {"createAccount", false}});
  EXPECT_EQ(refused.Kind(), "account_not_found");
  // The refused attempt used the code up.
  EXPECT_EQ(server->Post("/v1/login/code", {{"code", code}, {"createAccount", true}}).Kind(), "not_allowed");

  // A second code is needed because the first was spent by the refused attempt, even though that
  // attempt made no account.
  code = DeviceCode(*server, kDevice, kSecret);
  const Answer created = server->Post("/v1/login/code", {{"code", code}, {"createAccount", true}});
  ASSERT_EQ(created.status, 200) << created.body;
  EXPECT_TRUE(created.body["newlyCreated"].get<bool>());
  const std::string id = created.body["playerId"];
  EXPECT_EQ(id.size(), 16u);

  // The same device signs in again with a new code. Asking for an account does no harm when there
  // is one already: the id stays the same and only the ticket is new.
  const Answer again =
      server->Post("/v1/login/code", {{"code", DeviceCode(*server, kDevice, kSecret)}, {"createAccount", true}});
  ASSERT_EQ(again.status, 200);
  EXPECT_FALSE(again.body["newlyCreated"].get<bool>());
  EXPECT_EQ(again.body["playerId"], id);
  EXPECT_NE(again.body["sessionTicket"], created.body["sessionTicket"]);
}

TEST_P(SignInTest, ADeviceIdAnswersOnlyToItsFirstSecret) {
  ASSERT_FALSE(DeviceCode(*server, kDevice, kSecret).empty());
  // The first call tied the device id to its secret without any sign-in, so another secret of the
  // same length is refused from then on.
  const Answer other = server->Post("/v1/device/code", {{"deviceId", kDevice}, {"deviceSecret", std::string(64, 'b')}});
  EXPECT_EQ(other.Kind(), "not_allowed");
  EXPECT_EQ(server->Post("/v1/device/code", {{"deviceId", "short"}, {"deviceSecret", kSecret}}).Kind(),
            "invalid_request");
}

TEST_P(SignInTest, CodesAndTicketsExpire) {
  const std::string code = DeviceCode(*server, kDevice, kSecret);
  // Exactly one lifetime later the code is already dead. The login below asks for an account to be
  // created, so a missing account cannot be the reason it fails.
  server->now += server->Config().authorizationCodeLifetimeSeconds;
  EXPECT_EQ(server->Post("/v1/login/code", {{"code", code}, {"createAccount", true}}).Kind(), "not_allowed");

  const auto [id, ticket] = server->NewPlayer("tester");
  EXPECT_EQ(server->Post("/v1/profile", json::object(), ticket).status, 200);
  server->now += server->Config().ticketLifetimeSeconds;
  EXPECT_EQ(server->Post("/v1/profile", json::object(), ticket).Kind(), "not_signed_in");
}

TEST_P(SignInTest, ACustomIdSignsInToTheSameAccountAndAnUnknownOneIsRefused) {
  // The name given here is the custom id that the login below uses again.
  const auto [id, ticket] = server->NewPlayer("tester");
  const Answer again = server->Post("/v1/login/custom", {{"customId", "tester"}});
  ASSERT_EQ(again.status, 200);
  EXPECT_EQ(again.body["playerId"], id);
  EXPECT_EQ(server->Post("/v1/login/custom", {{"customId", "nobody"}}).Kind(), "account_not_found");
}

TEST_P(SignInTest, EveryCallButSignInNeedsALiveTicketAndLogoutEndsIt) {
  const auto [id, ticket] = server->NewPlayer("tester");
  for (const char* path :
       {"/v1/profile", "/v1/inventory", "/v1/title-data", "/v1/user-data/get", "/v1/statistics/get"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(server->Post(path, json::object()).Kind(), "not_signed_in");
    // A made-up ticket gets the same answer as no ticket at all.
    EXPECT_EQ(server->Post(path, json::object(), "0000").Kind(), "not_signed_in");
    EXPECT_EQ(server->Post(path, json::object(), ticket).status, 200);
  }
  EXPECT_EQ(server->Post("/v1/logout", json::object(), ticket).status, 200);
  // The ticket's time has not run out, as the clock did not move; it was the logout that ended it.
  EXPECT_EQ(server->Post("/v1/profile", json::object(), ticket).Kind(), "not_signed_in");
}

TEST_P(SignInTest, ANewAccountHasTheStartingItemsAndZeroBalances) {
  const auto [id, ticket] = server->NewPlayer("tester");
  const Answer inventory = server->Post("/v1/inventory", json::object(), ticket);
  ASSERT_EQ(inventory.status, 200);
  // JSON arrays compare in order, so this fixes the order of the starting items as well as their
  // ids. The balances below are an object, where order does not count.
  EXPECT_EQ(inventory.body["items"], json::parse(R"([{"itemId":"Yusung"},{"itemId":"Kunai"},{"itemId":"Plant"}])"));
  EXPECT_EQ(inventory.body["balances"], json::parse(R"({"GD":0,"SV":0})"));
  const Answer profile = server->Post("/v1/profile", json::object(), ticket);
  EXPECT_EQ(profile.body["playerId"], id);
  // An account without a name answers with an empty string, not with null or a missing field.
  EXPECT_EQ(profile.body["displayName"], "");
}

INSTANTIATE_TEST_SUITE_P(Storage, SignInTest, ::testing::Values(Storage::Sqlite, Storage::Postgres), StorageName);

}  // namespace
}  // namespace services::backend::testing
