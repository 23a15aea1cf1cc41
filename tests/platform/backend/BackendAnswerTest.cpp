// The readers of the backend's answers, on answer texts in memory.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "platform/backend/BackendAnswer.h"

namespace platform::backend::testing {
namespace {

using ::testing::HasSubstr;

// The error a reader gives for a success answer with this body, or none.
template <class T>
std::function<std::optional<BackendError>(std::string_view)> Reader(Result<T> (*read)(const Answer&)) {
  // Captures only the reader's function pointer and hides its result type, so readers of different
  // results fit in one table. The body goes through ReadAnswer with status 200 first, so a reader
  // gets the same kind of input as after a real request.
  return [read](std::string_view body) -> std::optional<BackendError> {
    const Result<T> result = read(ReadAnswer(200, body));
    if (result.Ok()) return std::nullopt;
    return result.error;
  };
}

// Each row pairs a body with the field its error must name. Rows without a field are good answers
// close to the bad ones, which shows that the readers refuse no more than they should: a balance
// of -2 passes, while a price of -1 does not.
TEST(BackendAnswerTest, EverySuccessReaderRefusesAMistypedFieldByName) {
  struct Case {
    const char* what;
    std::function<std::optional<BackendError>(std::string_view)> read;
    const char* body;
    const char* field;  // named in the error; nullptr: the answer is good
  };
  // Entries of a keyed object are named with their parent, as in balances.GD, while fields of list
  // items go by their own name, as in itemId. The big numbers sit at type limits:
  // 18446744073709551615 is the largest unsigned 64-bit value and too big for a balance,
  // 4294967296 is one more than 32 bits hold, and -9223372036854775808, the smallest signed 64-bit
  // value, is still a good leaderboard value.
  const Case cases[] = {
      {"a sign-in", Reader(ReadSignIn), R"({"playerId":"p","sessionTicket":"t","newlyCreated":false})", nullptr},
      {"a sign-in without its ticket", Reader(ReadSignIn), R"({"playerId":"p","newlyCreated":true})", "sessionTicket"},
      {"a sign-in whose flag is a number", Reader(ReadSignIn),
       R"({"playerId":"p","sessionTicket":"t","newlyCreated":1})", "newlyCreated"},
      {"a device code that is a number", Reader(ReadDeviceCode), R"({"code":5})", "code"},
      {"title data", Reader(ReadTextData), R"({"data":{"version":"0.1"}})", nullptr},
      {"title data with a number", Reader(ReadTextData), R"({"data":{"version":0.1}})", "data.version"},
      {"a profile whose name is null", Reader(ReadAccount), R"({"playerId":"p","displayName":null})", "displayName"},
      {"an inventory", Reader(ReadInventory), R"({"items":[{"itemId":"Kunai"}],"balances":{"GD":1,"SV":-2}})", nullptr},
      {"an inventory item without an id", Reader(ReadInventory), R"({"items":[{}],"balances":{}})", "itemId"},
      {"an inventory item that is a text", Reader(ReadInventory), R"({"items":["Kunai"],"balances":{}})", "itemId"},
      {"a balance that is a fraction", Reader(ReadInventory), R"({"items":[],"balances":{"GD":1.5}})", "balances.GD"},
      {"a balance too big", Reader(ReadBalance), R"({"balance":18446744073709551615})", "balance"},
      {"a store", Reader(ReadStoreItems), R"({"items":[{"itemId":"Sword","prices":{"SV":2000}}]})", nullptr},
      {"a negative price", Reader(ReadStoreItems), R"({"items":[{"itemId":"Sword","prices":{"SV":-1}}]})", "prices.SV"},
      {"a price beyond 32 bits", Reader(ReadStoreItems), R"({"items":[{"itemId":"Sword","prices":{"SV":4294967296}}]})",
       "prices.SV"},
      {"a purchase whose price is a text", Reader(ReadPurchase),
       R"({"items":[],"currency":"GD","price":"1000","balances":{}})", "price"},
      {"statistics", Reader(ReadStatistics), R"({"statistics":[{"name":"exp","value":-3}]})", nullptr},
      {"statistics that are an object", Reader(ReadStatistics), R"({"statistics":{"exp":3}})", "statistics"},
      {"a leaderboard", Reader(ReadLeaderboard),
       R"({"rows":[{"playerId":"p","displayName":"n","position":0,"value":-9223372036854775808}]})", nullptr},
      {"a row value that is huge", Reader(ReadLeaderboard),
       R"({"rows":[{"playerId":"p","displayName":"n","position":0,"value":1e300}]})", "value"},
      {"a row without its name", Reader(ReadLeaderboard), R"({"rows":[{"playerId":"p","position":0,"value":1}]})",
       "displayName"},
      {"a script without a result", Reader(ReadScriptResult), R"({})", nullptr},
      {"a room ticket", Reader(ReadRoomTicket), R"({"roomTicket":"a.b","displayName":"n","expiresAt":60})", nullptr},
      {"a room ticket without its text", Reader(ReadRoomTicket), R"({"displayName":"n","expiresAt":60})", "roomTicket"},
      {"a room ticket whose expiry is a text", Reader(ReadRoomTicket),
       R"({"roomTicket":"a.b","displayName":"n","expiresAt":"60"})", "expiresAt"},
  };
  for (const Case& c : cases) {
    // All rows share the assertions below, so the trace is what tells which row failed.
    SCOPED_TRACE(c.what);
    const std::optional<BackendError> error = c.read(c.body);
    if (c.field == nullptr) {
      // The message is read only when the expectation fails, which is when there is an error to
      // read it from.
      EXPECT_FALSE(error) << error->message;
      continue;
    }
    // Stops the test here if the reader accepted a bad body, because the next lines dereference
    // the error.
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, ErrorKind::MalformedAnswer);
    // The quotes are part of the search, so the whole name has to match: "price" is not found
    // inside "prices.SV".
    EXPECT_THAT(error->message, HasSubstr(std::string("\"") + c.field + "\""));
  }
}

// Covers a stated kind without a message, an unlisted kind, the server's refusals and an empty
// body. In each case the kind or the message still tells the player's side what went wrong.
TEST(BackendAnswerTest, AnErrorAnswerAlwaysCarriesAReason) {
  // With an empty message, the kind's name from the answer takes its place.
  const Answer stated = ReadAnswer(404, R"({"error":{"kind":"account_not_found","message":""}})");
  EXPECT_EQ(stated.error.kind, ErrorKind::AccountNotFound);
  EXPECT_THAT(stated.error.message, HasSubstr("account_not_found"));
  // The kind "internal" has no counterpart in ErrorKind, so it becomes Unknown, but the server's
  // message is kept.
  const Answer unknown = ReadAnswer(500, R"({"error":{"kind":"internal","message":"the server failed"}})");
  EXPECT_EQ(unknown.error.kind, ErrorKind::Unknown);
  EXPECT_EQ(unknown.error.message, "the server failed");
  // The server's own refusals of a connection or a request are kinds the game tells apart.
  const std::pair<const char*, ErrorKind> refusals[] = {{"not_found", ErrorKind::NotFound},
                                                        {"too_large", ErrorKind::TooLarge},
                                                        {"timeout", ErrorKind::ServerBusy},
                                                        {"too_many_connections", ErrorKind::ServerBusy},
                                                        {"busy", ErrorKind::ServerBusy}};
  // Every refusal is sent with status 429, so the kind must come from the body: "not_found" gives
  // NotFound even under this status. Three of the names share ServerBusy.
  for (const auto& [wire, kind] : refusals) {
    const Answer refused = ReadAnswer(429, std::string(R"({"error":{"kind":")") + wire + R"(","message":"no"}})");
    EXPECT_EQ(refused.error.kind, kind) << wire;
  }
  // An empty body has no error object to read, so the answer counts as malformed and the status is
  // the only reason left to report.
  const Answer empty = ReadAnswer(503, "");
  EXPECT_EQ(empty.error.kind, ErrorKind::MalformedAnswer);
  EXPECT_THAT(empty.error.message, HasSubstr("HTTP 503"));
}

}  // namespace
}  // namespace platform::backend::testing
