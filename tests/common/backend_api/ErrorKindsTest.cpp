/*
 * Runs a table of wire names through the lookups in both directions: name to kind and back, kind
 * to HTTP status, and kind or name to the game's coarser grouping. Names outside the table are
 * tried last.
 */
#include <gtest/gtest.h>

#include <set>

#include "common/backend_api/ErrorKinds.h"

namespace common::backend_api::testing {
namespace {

// The table as docs/backend.md gives it, and the game's grouping of each kind.
TEST(ErrorKindsTest, WireNamesStatusesAndTheGamesKinds) {
  struct Case {
    const char* wire;
    int status;
    ClientErrorKind client;
  };
  const Case cases[] = {
      {"item_not_found", 404, ClientErrorKind::ItemNotFound},
      {"wrong_currency", 400, ClientErrorKind::WrongCurrency},
      {"wrong_price", 409, ClientErrorKind::WrongPrice},
      {"insufficient_funds", 409, ClientErrorKind::InsufficientFunds},
      {"account_not_found", 404, ClientErrorKind::AccountNotFound},
      {"not_allowed", 403, ClientErrorKind::NotAllowed},
      {"name_conflict", 409, ClientErrorKind::NameConflict},
      {"limit_exceeded", 422, ClientErrorKind::LimitExceeded},
      {"duplicate", 409, ClientErrorKind::Duplicate},
      {"invalid_request", 400, ClientErrorKind::InvalidRequest},
      {"not_signed_in", 401, ClientErrorKind::NotSignedIn},
      {"not_found", 404, ClientErrorKind::NotFound},
      {"no_display_name", 409, ClientErrorKind::NoDisplayName},
      {"not_configured", 503, ClientErrorKind::NotConfigured},
      {"too_large", 413, ClientErrorKind::TooLarge},
      // The refusals that mean "try again later" are one kind for the game.
      {"timeout", 408, ClientErrorKind::ServerBusy},
      {"too_many_connections", 429, ClientErrorKind::ServerBusy},
      {"busy", 503, ClientErrorKind::ServerBusy},
      {"internal", 500, ClientErrorKind::Unknown},
  };
  std::set<ErrorKind> kinds;
  for (const Case& c : cases) {
    const std::optional<ErrorKind> kind = ErrorKindFromWireName(c.wire);
    // Stops the test here on an unknown name, because the lines below dereference the kind.
    ASSERT_TRUE(kind) << c.wire;
    EXPECT_EQ(WireName(*kind), c.wire);
    kinds.insert(*kind);
    EXPECT_EQ(HttpStatus(*kind), c.status) << c.wire;
    EXPECT_EQ(ClientKind(*kind), c.client) << c.wire;
    // The direct lookup from the name must agree with the two-step way through ErrorKind.
    EXPECT_EQ(ClientKindFromWireName(c.wire), c.client) << c.wire;
  }
  // The set drops duplicates: if two of the 19 names gave the same kind, it would hold 18.
  EXPECT_EQ(kinds.size(), std::size(cases)) << "a wire name stands for two kinds";
  EXPECT_EQ(WireName(ErrorKind::Internal), "internal");
  // An unknown name gives no ErrorKind at all, while the game's lookup falls back to Unknown, the
  // same group that "internal" has. A client can thus still handle a kind added to the server
  // later.
  EXPECT_EQ(ErrorKindFromWireName("a_newer_kind"), std::nullopt);
  EXPECT_EQ(ClientKindFromWireName("a_newer_kind"), ClientErrorKind::Unknown);
}

}  // namespace
}  // namespace common::backend_api::testing
