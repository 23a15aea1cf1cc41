/*
 * Checks the route that gives a signed-in player a signed room ticket. The fixture puts a key in
 * the server's configuration and keeps the same key, so a test can verify the returned text itself
 * and compare the signed id, name and expiry with the answer. Time is the test server's own clock,
 * which the tests move forward to let a session run out. A second suite runs on the plain fixture,
 * whose server has no key, and expects the route to refuse while the profile still works.
 */
#include <gtest/gtest.h>

#include "common/room_tickets/RoomTicket.h"
#include "tests/services/backend/BackendApiTest.h"

namespace services::backend::testing {
namespace {

using nlohmann::json;
using room_tickets::TicketProblem;

// Each call makes another key, which is how a test gets one that the server does not hold.
room_tickets::TicketKey NewKey() { return *room_tickets::ParseTicketKey(room_tickets::NewTicketKeyText()); }

// A server that holds a room-ticket key.
class RoomTicketTest : public BackendApiTest {
 protected:
  TitleConfig Config() override {
    TitleConfig config = ShippedConfig();
    config.roomTicketKey = key;
    return config;
  }
  // The server's clock counts seconds while ticket checks take milliseconds, so a clock at 1000
  // gives 1000000.
  std::int64_t NowMs() const { return server->now * 1000; }

  // Shared by the server's configuration and the checks in the tests; the two must be the same key
  // or no ticket would verify.
  const room_tickets::TicketKey key = NewKey();
};

TEST_P(RoomTicketTest, ASignedInPlayerGetsATicketNamingItsIdAndItsCurrentName) {
  const auto [id, ticket] = server->NewPlayer("a");
  ASSERT_EQ(server->Post("/v1/profile/display-name", {{"displayName", "닌자왕"}}, ticket).status, 200);

  const Answer answer = server->Post("/v1/room-ticket", json::object(), ticket);
  ASSERT_EQ(answer.status, 200) << answer.body;
  EXPECT_EQ(answer.body["displayName"], "닌자왕");
  EXPECT_EQ(answer.body["expiresAt"], server->now + Store::ROOM_TICKET_LIFETIME_SECONDS);
  const std::string signedText = answer.body["roomTicket"];
  const room_tickets::TicketCheck check = room_tickets::VerifyTicket(signedText, key, NowMs());
  ASSERT_EQ(check.problem, TicketProblem::None) << room_tickets::TicketProblemText(check.problem);
  EXPECT_EQ(check.ticket.accountId, id);
  EXPECT_EQ(check.ticket.displayName, "닌자왕");
  // The answer gives the expiry in seconds, the signed ticket holds the same moment in
  // milliseconds.
  EXPECT_EQ(check.ticket.expiresAtMs, (server->now + Store::ROOM_TICKET_LIFETIME_SECONDS) * 1000);
  // Short-lived, and signed with this server's key only.
  EXPECT_EQ(room_tickets::VerifyTicket(signedText, key, check.ticket.expiresAtMs).problem, TicketProblem::Expired);
  EXPECT_EQ(room_tickets::VerifyTicket(signedText, NewKey(), NowMs()).problem, TicketProblem::BadSignature);

  // After a rename the next ticket names the new name.
  Fund(id, 500, 0);
  // The first name was set without a purchase. A change of name has to be paid for, and the 500
  // funded above matches the price.
  const json rename = {
      {"displayName", "Shadow"},
      {"purchase", {{"itemId", "change_name"}, {"storeId", "Miscell"}, {"currency", "GD"}, {"price", 500}}}};
  ASSERT_EQ(server->Post("/v1/profile/display-name", rename, ticket).status, 200);
  const Answer renamed = server->Post("/v1/room-ticket", json::object(), ticket);
  ASSERT_EQ(renamed.status, 200) << renamed.body;
  EXPECT_EQ(renamed.body["displayName"], "Shadow");
  // The name is read from the signed ticket as well, since that is a separate copy from the
  // `displayName` in the answer.
  EXPECT_EQ(room_tickets::VerifyTicket(renamed.body["roomTicket"].get<std::string>(), key, NowMs()).ticket.displayName,
            "Shadow");
}

TEST_P(RoomTicketTest, NoTicketWithoutALiveSessionOrADisplayName) {
  const auto [id, ticket] = server->NewPlayer("a");
  struct Case {
    const char* what;
    std::string session;
    const char* kind;
    int status;
  };
  // The first two rows fail on the session. The third has a live one, so it gets as far as the
  // missing name and answers 409 instead of 401.
  const Case cases[] = {
      {"no session ticket", "", "not_signed_in", 401},
      {"an unknown session ticket", "not-a-ticket", "not_signed_in", 401},
      {"no display name yet", ticket, "no_display_name", 409},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Answer answer = server->Post("/v1/room-ticket", json::object(), c.session);
    EXPECT_EQ(answer.status, c.status);
    EXPECT_EQ(answer.Kind(), c.kind);
    EXPECT_FALSE(answer.body.contains("roomTicket"));
  }
  // An expired session is no session either.
  ASSERT_EQ(server->Post("/v1/profile/display-name", {{"displayName", "Ninja"}}, ticket).status, 200);
  // Moving the clock by exactly one lifetime is enough to end the session. The name was set first,
  // so the refusal cannot be the `no_display_name` one.
  server->now += server->Config().ticketLifetimeSeconds;
  EXPECT_EQ(server->Post("/v1/room-ticket", json::object(), ticket).Kind(), "not_signed_in");
}

INSTANTIATE_TEST_SUITE_P(Storage, RoomTicketTest, ::testing::Values(Storage::Sqlite, Storage::Postgres), StorageName);

// A server started without a key plays offline only: it refuses every room ticket.
using UnconfiguredRoomTicketTest = BackendApiTest;

TEST_P(UnconfiguredRoomTicketTest, RefusesRoomTicketsAsNotConfigured) {
  const auto [id, ticket] = server->NewPlayer("a");
  // With a live session and a name in place, the missing key is the one reason left for a refusal.
  ASSERT_EQ(server->Post("/v1/profile/display-name", {{"displayName", "Ninja"}}, ticket).status, 200);
  const Answer answer = server->Post("/v1/room-ticket", json::object(), ticket);
  EXPECT_EQ(answer.status, 503);
  EXPECT_EQ(answer.Kind(), "not_configured");
  EXPECT_FALSE(answer.body.contains("roomTicket"));
  // Everything else works as before.
  EXPECT_EQ(server->Post("/v1/profile", json::object(), ticket).body["displayName"], "Ninja");
}

INSTANTIATE_TEST_SUITE_P(Storage, UnconfiguredRoomTicketTest, ::testing::Values(Storage::Sqlite, Storage::Postgres),
                         StorageName);

}  // namespace
}  // namespace services::backend::testing
