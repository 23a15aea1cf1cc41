/*
 * Sends requests the backend server must refuse, and checks that each refusal carries an HTTP
 * status, an error kind and a readable message. Two tests go through the test server's helpers as
 * a signed-in player and then read the player's balances or data back, which shows that the
 * refused call wrote nothing. The last one uses a bare HTTP client, because it needs a path and a
 * method that the server has no route for. The suite runs once per storage kind.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include "services/backend/ServerLog.h"
#include "tests/services/backend/BackendApiTest.h"

namespace services::backend::testing {
namespace {

using nlohmann::json;

using RequestTest = BackendApiTest;

TEST_P(RequestTest, MalformedRequestsGetAClearErrorAndChangeNothing) {
  std::vector<std::string> lines;
  ServerLog::SetSink([&](bool, std::string_view text) { lines.emplace_back(text); });
  const auto [id, ticket] = server->NewPlayer("a");
  struct Case {
    const char* what;
    std::string body;
  };
  const Case cases[] = {
      {"not JSON", "{\"currency\": \"SV\", "},
      {"not an object", "[1, 2]"},
      {"a missing field", R"({"currency": "SV"})"},
      {"a field of the wrong type", R"({"currency": "SV", "amount": "500"})"},
      {"a fractional amount", R"({"currency": "SV", "amount": 1.5})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Answer answer = server->PostRaw("/v1/currency/add", c.body, ticket);
    EXPECT_EQ(answer.status, 400);
    EXPECT_EQ(answer.Kind(), "invalid_request");
    EXPECT_FALSE(answer.body["error"].value("message", "").empty());
  }
  EXPECT_EQ(server->Post("/v1/inventory", json::object(), ticket).body["balances"]["SV"], 0);
  // The sink refers to the local `lines`, so it has to be taken away before the test returns.
  ServerLog::SetSink({});
  // Each refusal is logged, without the ticket.
  std::size_t refusals = 0;
  for (const std::string& line : lines) {
    refusals += line.find("refused (invalid_request)") != std::string::npos ? 1 : 0;
    EXPECT_EQ(line.find(ticket), std::string::npos) << line;
  }
  // The count is exact: with five cases, a sixth refusal line fails the test just as a
  // fourth-and-last one would.
  EXPECT_EQ(refusals, std::size(cases));
}

TEST_P(RequestTest, AnOversizedBodyIsRefused) {
  const auto [id, ticket] = server->NewPlayer("a");
  // The value alone is as long as the limit, so the JSON around it pushes the body over. The text
  // is well-formed, so it is the size that gets it refused.
  const std::string huge = "{\"data\": {\"k\": \"" + std::string(BackendServer::MAX_BODY_BYTES, 'x') + "\"}}";
  const Answer answer = server->PostRaw("/v1/user-data/update", huge, ticket);
  EXPECT_EQ(answer.status, 413);
  EXPECT_EQ(answer.Kind(), "too_large");
  EXPECT_FALSE(answer.body["error"].value("message", "").empty());
  EXPECT_TRUE(server->Post("/v1/user-data/get", json::object(), ticket).body["data"].empty());
}

TEST_P(RequestTest, AnUnknownRouteGetsAnErrorAnswer) {
  httplib::Client http("127.0.0.1", server->Port());
  const std::pair<const char*, httplib::Result> cases[] = {
      {"an unknown path", http.Post("/v1/nothing", "{}", "application/json")},
      {"a route under the wrong method", http.Get("/v1/purchase")},
  };
  for (const auto& [what, response] : cases) {
    SCOPED_TRACE(what);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 404);
    // With exceptions turned off, a body that is not JSON gives a discarded value, which fails the
    // object check below and gets printed.
    const json body = json::parse(response->body, nullptr, false);
    ASSERT_TRUE(body.is_object()) << response->body;
    EXPECT_EQ(body["error"]["kind"], "not_found");
    EXPECT_FALSE(body["error"].value("message", "").empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Storage, RequestTest, ::testing::Values(Storage::Sqlite, Storage::Postgres), StorageName);

}  // namespace
}  // namespace services::backend::testing
