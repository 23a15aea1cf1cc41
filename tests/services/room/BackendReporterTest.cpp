// The reporter that sends match settlements and records to the backend: over real HTTP to a
// small server in the test, which checks each call's signature; calls keep their order, a
// backend that is down at first gets the call once it is up, a refused or undeliverable call
// is logged as lost, and stopping is bounded.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "common/room_tickets/ServiceSignature.h"
#include "services/room/BackendReporter.h"
#include "services/room/ServerLog.h"

namespace roomserver {
namespace {

namespace backend_api = common::backend_api;
using Clock = std::chrono::steady_clock;

const room_tickets::TicketKey& ServiceKey() {
  static const room_tickets::TicketKey key = *room_tickets::ParseTicketKey(room_tickets::NewTicketKeyText());
  return key;
}

// The match has two players but only `id-a` is settled, which is why the log lines the tests look
// for say "for 'id-a'".
backend_api::MatchSettlement Settlement(const std::string& matchId) {
  backend_api::MatchSettlement settlement;
  settlement.matchId = matchId;
  settlement.players = {{"id-a", "a", 1}, {"id-b", "b", 2}};
  backend_api::PlayerSettlement place;
  place.playerId = "id-a";
  place.outcome = backend_api::Outcome::Place;
  place.rank = 1;
  settlement.settlements = {place};
  return settlement;
}

// A backend stand-in on loopback: it answers each call with the next status of `statuses`
// (200 once they run out) and keeps what arrived.
class FakeBackend {
 public:
  struct Call {
    std::string path;
    std::string body;
    bool signedWell = false;
  };

  // Port 0 takes any free port; a given port lets the backend appear where a reporter is already
  // trying. The constructor returns once the server is listening, or with `Port()` at -1 when the
  // bind failed, which the tests assert on before they go on.
  explicit FakeBackend(int port = 0, std::vector<int> statuses = {}) : statuses_(std::move(statuses)) {
    const auto answer = [this](const httplib::Request& request, httplib::Response& response) {
      // Handlers run on the HTTP server's threads while the test reads from its own, so the lock
      // covers the status counter and the list of calls together.
      std::lock_guard lock(mutex_);
      const std::string time = request.get_header_value(backend_api::header::SERVICE_TIME);
      const std::int64_t now =
          std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
      // The empty check comes first because `std::stoll` throws on an empty string. A call without
      // the time header is thus recorded as not verified instead of ending in an exception.
      const bool verified = !time.empty() && room_tickets::VerifyServiceCall(
                                                 ServiceKey(), std::stoll(time), request.body,
                                                 request.get_header_value(backend_api::header::SERVICE_SIGNATURE), now);
      // The call is kept whatever status it gets, so the list counts attempts, not successes. An
      // unverified call is not turned away either; the test decides what that means.
      calls_.push_back({request.path, request.body, verified});
      // With {503, 500, 429} the first three calls get those in turn; `next_` is then 3, the size
      // of the list, and the fourth call gets 200.
      response.status = next_ < statuses_.size() ? statuses_[next_++] : 200;
      response.set_content(response.status == 200 ? "{}" : R"({"error":"bad"})", "application/json");
    };
    server_.Post(backend_api::route::MATCH_SETTLE, answer);
    server_.Post(backend_api::route::MATCH_RECORD, answer);
    // `bind_to_port` only tells whether it worked, so its result is turned into the port or -1,
    // the form `bind_to_any_port` already gives.
    port_ = port == 0 ? server_.bind_to_any_port("127.0.0.1") : (server_.bind_to_port("127.0.0.1", port) ? port : -1);
    if (port_ <= 0) return;
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() only ends a server that is listening.
    for (int i = 0; i < 5000 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Stopping makes the listening call return, and only then can the thread be joined. After a
  // failed bind there is no thread, hence the check; destroying a thread that is still joinable
  // would end the program.
  ~FakeBackend() {
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }

  int Port() const { return port_; }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // Returns a copy made under the lock, so a test can index and loop over it while further calls
  // arrive.
  std::vector<Call> Calls() {
    std::lock_guard lock(mutex_);
    return calls_;
  }
  // Waits (up to 10 s) until `count` calls have arrived.
  bool WaitForCalls(std::size_t count) {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
      // More calls than asked for also count as success, so a test that needs an exact number has
      // to check the size itself.
      if (Calls().size() >= count) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = -1;
  std::mutex mutex_;
  std::vector<int> statuses_;
  std::size_t next_ = 0;
  std::vector<Call> calls_;
};

// A loopback port nobody listens on: bound a moment ago, closed again.
int ClosedPort() {
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  // The zeroed address leaves the port at 0, which asks the system to pick a free one;
  // `getsockname` then tells which. A failure of either call leaves the result at -1.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  int port = -1;
  if (bind(probe, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
      getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
    port = ntohs(address.sin_port);
  }
  close(probe);
  return port;
}

class BackendReporterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ServerLog::SetStderrEnabled(false);
    // A line can come from a thread other than the test's, so the lock guards the list. The
    // returned id is what takes the sink out again.
    sink_ = ServerLog::AddSink([this](LogLevel, const std::string& line) {
      std::lock_guard lock(mutex_);
      log_.push_back(line);
    });
  }
  void TearDown() override {
    // The sink holds `this`, so it must go before the fixture does. Reporters are locals of the
    // test body and are gone by now, so what they log while stopping is still caught.
    ServerLog::RemoveSink(sink_);
    ServerLog::SetStderrEnabled(true);
  }

  static BackendReporter::Options Options(const std::string& url) {
    BackendReporter::Options options;
    options.baseUrl = url;
    options.key = ServiceKey();
    // Pauses of 0.05 to 0.2 seconds fit several tries into the short sleeps and waits of the
    // tests.
    options.firstPauseSeconds = 0.05;
    options.longestPauseSeconds = 0.2;
    options.callTimeoutSeconds = 1;
    return options;
  }

  // Matches plain substrings and returns copies. It does not wait, so it suits lines that must be
  // there already; `WaitForLine` is for those still to come.
  std::vector<std::string> Lines(const std::string& text) {
    std::lock_guard lock(mutex_);
    std::vector<std::string> found;
    for (const std::string& line : log_) {
      if (line.find(text) != std::string::npos) found.push_back(line);
    }
    return found;
  }
  // Waits (up to 10 s) for a log line containing `text`.
  bool WaitForLine(const std::string& text) {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
      if (!Lines(text).empty()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

 private:
  int sink_ = 0;
  std::mutex mutex_;
  std::vector<std::string> log_;
};

TEST_F(BackendReporterTest, CallsArriveSignedAndInOrder) {
  FakeBackend backend;
  ASSERT_GT(backend.Port(), 0);
  BackendReporter reporter(Options(backend.Url()));
  reporter.Settle(Settlement("m1"));
  backend_api::MatchRecord record;
  record.matchId = "m1";
  reporter.Record(record);
  reporter.Settle(Settlement("m2"));
  // Waiting first makes sure the three indexes below exist.
  ASSERT_TRUE(backend.WaitForCalls(3));
  const auto calls = backend.Calls();
  EXPECT_EQ(calls[0].path, backend_api::route::MATCH_SETTLE);
  EXPECT_EQ(calls[1].path, backend_api::route::MATCH_RECORD);
  EXPECT_EQ(calls[2].path, backend_api::route::MATCH_SETTLE);
  for (const auto& call : calls) EXPECT_TRUE(call.signedWell) << call.path << " " << call.body;
  std::string error;
  // The body is read back with the API's own parser, so it has to be a complete settlement and not
  // just JSON with the right id.
  const auto first = backend_api::MatchSettlementFromJson(nlohmann::json::parse(calls[0].body), error);
  ASSERT_TRUE(first.has_value()) << error;
  EXPECT_EQ(first->matchId, "m1");
  EXPECT_EQ(nlohmann::json::parse(calls[2].body)["matchId"], "m2");

  // A call signed with another key does not verify: the check above can fail.
  BackendReporter::Options forged = Options(backend.Url());
  forged.key = *room_tickets::ParseTicketKey(room_tickets::NewTicketKeyText());
  BackendReporter forger(forged);
  forger.Settle(Settlement("m3"));
  ASSERT_TRUE(backend.WaitForCalls(4));
  // Index 3 is the forged call, as the three good ones came before it. The backend still answered
  // it with 200, so it is not sent again.
  EXPECT_FALSE(backend.Calls()[3].signedWell);
}

TEST_F(BackendReporterTest, ABackendDownAtFirstGetsTheCallOnceItIsUp) {
  const int port = ClosedPort();
  ASSERT_GT(port, 0);
  BackendReporter reporter(Options("http://127.0.0.1:" + std::to_string(port)));
  // Both calls are queued while nothing listens. The first must still arrive first, so a call
  // being retried is not overtaken by the one behind it.
  reporter.Settle(Settlement("m1"));
  reporter.Settle(Settlement("m2"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // a few tries meet a closed port
  FakeBackend backend(port);
  ASSERT_EQ(backend.Port(), port);
  ASSERT_TRUE(backend.WaitForCalls(2));
  EXPECT_EQ(nlohmann::json::parse(backend.Calls()[0].body)["matchId"], "m1");
  EXPECT_EQ(nlohmann::json::parse(backend.Calls()[1].body)["matchId"], "m2");
  // The backend records a call before it answers, so this line may come a little after the calls
  // have arrived and has to be waited for. The text stops at "after " because what follows varies.
  EXPECT_TRUE(WaitForLine("delivered the settlement of match m1 for 'id-a' after "));
  EXPECT_TRUE(Lines("match report lost").empty());
}

// What the backend answers decides whether a call is tried again.
TEST_F(BackendReporterTest, ServerErrorsAreTriedAgainAndRefusalsAreLost) {
  struct Case {
    std::vector<int> statuses;
    std::size_t calls;  // that arrive
    const char* lost;   // the log line, or null when delivered
  };
  // In the first row three failures are each tried again and the fourth call gets 200. In the
  // others a single 400 or 401 ends it, and the log must say so. The second row's text stops
  // before the port, which differs from run to run.
  const Case cases[] = {
      {{503, 500, 429}, 4, nullptr},
      {{400}, 1, "match report lost: the settlement of match m1 for 'id-a' to http://127.0.0.1:"},
      {{401}, 1, "/v1/service/matches/settle: refused: status 401: {\"error\":\"bad\"}"},
  };
  for (const Case& c : cases) {
    // Each case gets its own backend, so its list of statuses starts from the beginning.
    FakeBackend backend(0, c.statuses);
    {
      BackendReporter reporter(Options(backend.Url()));
      reporter.Settle(Settlement("m1"));
      ASSERT_TRUE(backend.WaitForCalls(c.calls)) << c.calls;
      if (c.lost != nullptr) {
        EXPECT_TRUE(WaitForLine(c.lost)) << c.lost;
      }
    }
    // The reporter is gone by now while the backend is still up, so this exact count also shows
    // that a refused call was not sent a second time.
    EXPECT_EQ(backend.Calls().size(), c.calls);
  }
}

TEST_F(BackendReporterTest, ACallIsLostAfterItsTimeAndStoppingIsBounded) {
  const int port = ClosedPort();
  ASSERT_GT(port, 0);
  BackendReporter::Options options = Options("http://127.0.0.1:" + std::to_string(port));
  // The call may be retried for 0.3 seconds only, so the first part sees it given up without a
  // long wait.
  options.retrySeconds = 0.3;
  options.drainSeconds = 0.3;
  {
    BackendReporter reporter(options);
    reporter.Settle(Settlement("m1"));
    EXPECT_TRUE(WaitForLine("match report lost: the settlement of match m1 for 'id-a' to http://127.0.0.1:" +
                            std::to_string(port) + "/v1/service/matches/settle: no success in "));
  }
  // Stopping while calls wait: they are lost, and Stop returns well before their retry time.
  options.retrySeconds = 60;
  BackendReporter reporter(options);
  reporter.Settle(Settlement("m2"));
  backend_api::MatchRecord record;
  record.matchId = "m2";
  reporter.Record(record);
  const auto stopping = Clock::now();
  reporter.Stop();
  // The calls could be retried for 60 seconds, so returning within 10 shows that `Stop` did not
  // wait for that. The limit is far above the 0.3 second drain and 1 second call timeout, to leave
  // room for a slow machine.
  EXPECT_LT(Clock::now() - stopping, std::chrono::seconds(10));
  // Read without waiting: the losses must be logged by the time `Stop` returns, and once per call.
  EXPECT_EQ(Lines("match report lost: the settlement of match m2").size(), 1u);
  EXPECT_EQ(Lines("match report lost: the record of match m2").size(), 1u);
  // One for the settlement and one for the record. The loss of m1 gave another reason, "no success
  // in", so it does not count here.
  EXPECT_EQ(Lines("the server stopped before it went out").size(), 2u);
  // A call made after the stop is not dropped in silence: it is logged as lost before `Settle`
  // returns, as the next check does not wait.
  reporter.Settle(Settlement("m3"));
  EXPECT_EQ(Lines("the settlement of match m3 for 'id-a' to http://127.0.0.1:" + std::to_string(port) +
                  "/v1/service/matches/settle: it came after the reporter had stopped")
                .size(),
            1u);
  // The key is in no line.
  const std::string keyText = [] {
    std::string hex;
    // Two digits and the terminating zero. The byte is unsigned, so a value such as 0xf0 prints as
    // "f0" and is not widened with leading f digits.
    char digits[3];
    for (unsigned char byte : ServiceKey()) {
      std::snprintf(digits, sizeof digits, "%02x", byte);
      hex += digits;
    }
    return hex;
  }();
  // Looks for the first 16 digits, so a line that shows only the start of the key is found too.
  EXPECT_TRUE(Lines(keyText.substr(0, 16)).empty());
}

TEST(BackendReporterUrlTest, OnlyAnHttpBaseUrlIsTaken) {
  // A trailing slash is fine, but a longer path is not. The others fail on the https scheme, a
  // missing scheme, a port above 65535 and empty text.
  const std::pair<const char*, bool> cases[] = {
      {"http://127.0.0.1:8080", true},  {"http://backend.local", true},
      {"http://localhost:8080/", true}, {"https://backend:443", false},
      {"127.0.0.1:8080", false},        {"http://host:99999", false},
      {"http://host:80/v1", false},     {"", false},
  };
  for (const auto& [url, accepted] : cases) {
    std::string error;
    EXPECT_EQ(BackendReporter::CheckBaseUrl(url, error), accepted) << url;
    // The message is filled in exactly when the URL is refused. The string is new for each case,
    // so an earlier message cannot carry over.
    EXPECT_EQ(error.empty(), accepted) << url << ": " << error;
  }
}

}  // namespace
}  // namespace roomserver
