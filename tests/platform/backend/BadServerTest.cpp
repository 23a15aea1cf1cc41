// The client against servers that answer badly or slowly, on real loopback sockets.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "engine/base/Log.h"
#include "platform/backend/BackendClient.h"
#include "tests/platform/backend/PostedQueue.h"
#include "tests/platform/backend/ScriptedServer.h"

namespace platform::backend::testing {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;

class BadServerTest : public ::testing::Test {
 protected:
  // Clients belong to the test bodies, so they are destroyed before the queue their post function
  // refers to.
  std::unique_ptr<BackendClient> Client(const std::string& url, double deadlineSeconds = 10.0) {
    return std::make_unique<BackendClient>(
        BackendClient::Options{.baseUrl = url,
                               .post = [this](std::function<void()> work) { queue.Post(std::move(work)); },
                               .deadlineSeconds = deadlineSeconds});
  }
  // Adds silver and waits for the answer.
  Result<std::int64_t> AddSilver(BackendClient& client) {
    // The callback runs inside RunUntil on the test thread. On a time-out the optional stays empty
    // and the default result below is returned, with the failure already recorded.
    std::optional<Result<std::int64_t>> result;
    client.AddCurrency("SV", 5, [&](const Result<std::int64_t>& r) { result = r; });
    EXPECT_TRUE(queue.RunUntil([&] { return result.has_value(); })) << "no answer in 10 s";
    return result.value_or(Result<std::int64_t>{});
  }

  PostedQueue queue;
  // The client's log lines: errors, and every line naming a call.
  std::vector<std::string> errors;
  // An error that names a call lands in both lists, so a test can tell a call logged at a lower
  // level from one logged as an error.
  std::vector<std::string> lines;
  // Declared after both vectors so that it is destroyed before them; its lambda writes to them.
  engine::ScopedLogSink sink{[this](const engine::LogRecord& record) {
    if (record.level == engine::LogLevel::Error) errors.push_back(record.text);
    if (record.text.find("/v1/") != std::string::npos) lines.push_back(record.text);
  }};
};

TEST_F(BadServerTest, AMalformedAnswerIsAnErrorOfItsOwnKindLoggedOnce) {
  struct Case {
    const char* what;
    int status;
    const char* body;
  };
  // The first four rows are error answers whose error object can't be read, the last four
  // successes without a usable balance. 1e300 is a valid JSON number but far beyond the range of a
  // 64-bit integer, about 9.2e18. A readable kind isn't enough: the second row names
  // item_not_found and still counts as malformed because of its message.
  const Case cases[] = {
      {"an error whose kind is a number", 409, R"({"error":{"kind":5,"message":"no"}})"},
      {"an error whose message is a list", 404, R"({"error":{"kind":"item_not_found","message":["no"]}})"},
      {"an error that is a text", 400, R"({"error":"no"})"},
      {"an error page that is not JSON", 502, "<html>Bad Gateway</html>"},
      {"a success that is not an object", 200, "[5]"},
      {"a success whose field is a text", 200, R"({"currency":"SV","balance":"lots"})"},
      {"a success whose field is a fraction", 200, R"({"currency":"SV","balance":1e300})"},
      {"a success without its field", 200, R"({"currency":"SV"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The sink lives as long as the fixture, so the lines of the previous row must go before this
    // row is counted.
    errors.clear();
    ScriptedServer server(ScriptedServer::Http(c.status, c.body));
    auto client = Client(server.Url());
    const Result<std::int64_t> first = AddSilver(*client);
    EXPECT_EQ(first.error.kind, ErrorKind::MalformedAnswer);
    EXPECT_FALSE(first.error.message.empty());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("/v1/currency/add"));
    // The worker lives on and answers the next call.
    EXPECT_EQ(AddSilver(*client).error.kind, ErrorKind::MalformedAnswer);
    // One request for each AddSilver: a malformed answer isn't retried.
    EXPECT_EQ(server.Requests(), 2);
  }
}

TEST_F(BadServerTest, AStatedErrorKeepsItsKindAndIsNotLogged) {
  // The same status as the first malformed row, but with a readable error object: the kind is
  // mapped and the message passed through unchanged.
  ScriptedServer server(ScriptedServer::Http(409, R"({"error":{"kind":"insufficient_funds","message":"short"}})"));
  auto client = Client(server.Url());
  const Result<std::int64_t> result = AddSilver(*client);
  EXPECT_EQ(result.error.kind, ErrorKind::InsufficientFunds);
  EXPECT_EQ(result.error.message, "short");
  EXPECT_TRUE(errors.empty());
}

// A valid answer sent a byte every 100 ms: well over a minute in all.
std::string Trickled() { return ScriptedServer::Http(200, R"({"currency":"SV","balance":5})" + std::string(600, ' ')); }

TEST_F(BadServerTest, ATricklingAnswerFailsAtTheDeadline) {
  // Bytes keep coming every 100 ms, so a limit on the silence between reads would not trip; what
  // ends the call has to be a limit on its whole duration. The padding is JSON white space, so the
  // answer would be valid if waited for.
  ScriptedServer server(Trickled(), 100ms);
  auto client = Client(server.Url(), 1.0);
  const auto start = std::chrono::steady_clock::now();
  const Result<std::int64_t> result = AddSilver(*client);
  EXPECT_EQ(result.error.kind, ErrorKind::ConnectionError);
  EXPECT_THAT(result.error.message, HasSubstr("timed out"));
  // Well above the 1 s deadline to allow for a slow machine, yet below the 10 s after which
  // RunUntil itself gives up.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 8s);
  EXPECT_TRUE(errors.empty()) << "no answer in time is the network's trouble, not an error of the game";
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_THAT(lines[0], HasSubstr("/v1/currency/add"));
}

TEST_F(BadServerTest, TheDeadlineIsASettingOfTheEnvironment) {
  struct Case {
    const char* value;
    double seconds;
  };
  // A positive finite number is taken as it is; zero, negative, infinite and non-numeric values
  // fall back to 10 s.
  const Case cases[] = {{nullptr, 10.0}, {"", 10.0},    {"2.5", 2.5}, {"0", 10.0},
                        {"-3", 10.0},    {"ten", 10.0}, {"inf", 10.0}};
  for (const Case& c : cases) {
    if (c.value == nullptr)
      ::unsetenv("NINJA_BACKEND_DEADLINE");
    else
      ::setenv("NINJA_BACKEND_DEADLINE", c.value, 1);
    // The variable changes between rows within one process, so DefaultDeadline has to read it
    // afresh on every call.
    EXPECT_DOUBLE_EQ(BackendClient::DefaultDeadline(), c.seconds) << (c.value ? c.value : "unset");
  }
  // A client given no deadline of its own takes the setting.
  ::setenv("NINJA_BACKEND_DEADLINE", "1", 1);
  ScriptedServer server(Trickled(), 100ms);
  // A deadline of 0 means none of its own. The variable is cleared before the call is made, so the
  // client must have read it during construction.
  auto client = Client(server.Url(), 0.0);
  ::unsetenv("NINJA_BACKEND_DEADLINE");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_THAT(AddSilver(*client).error.message, HasSubstr("timed out"));
  // Below the 10 s fallback, so passing shows that the 1 s setting was used.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

TEST_F(BadServerTest, ClosingTheClientDoesNotWaitForATricklingAnswer) {
  ScriptedServer server(Trickled(), 100ms);
  auto client = Client(server.Url());
  bool called = false;
  client->AddCurrency("SV", 5, [&](const auto&) { called = true; });
  // The server counts a request once it has read it whole and before it sends the first byte, so a
  // count of 1 means the client is now waiting for or reading the answer.
  const auto asked = std::chrono::steady_clock::now() + 10s;
  while (server.Requests() == 0 && std::chrono::steady_clock::now() < asked) std::this_thread::sleep_for(1ms);
  ASSERT_EQ(server.Requests(), 1);
  const auto start = std::chrono::steady_clock::now();
  // Has to break off the transfer: the deadline is 10 s and the full answer takes over a minute,
  // both far beyond the 3 s allowed.
  client.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
  queue.RunUntil([&] { return queue.Pending() == 0; });
  EXPECT_FALSE(called);
}

TEST_F(BadServerTest, AConnectionNeverAcceptedFailsAtTheDeadlineAndHoldsUpNoClose) {
  HangingPort port;
  // The deadline has to cover connecting too, since here the call doesn't get as far as sending a
  // request.
  auto client = Client(port.Url(), 2.0);
  const auto start = std::chrono::steady_clock::now();
  const Result<std::int64_t> result = AddSilver(*client);
  EXPECT_EQ(result.error.kind, ErrorKind::ConnectionError);
  EXPECT_THAT(result.error.message, HasSubstr("timed out"));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 8s);

  // This client has the 10 s deadline, so closing within 3 s shows that the pending connect was
  // abandoned and not waited out.
  auto closing = Client(port.Url());
  closing->AddCurrency("SV", 5, {});
  std::this_thread::sleep_for(200ms);  // into the connect
  const auto closed = std::chrono::steady_clock::now();
  closing.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - closed, 3s);
}

}  // namespace
}  // namespace platform::backend::testing
