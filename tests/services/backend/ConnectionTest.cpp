// The server's connection handling with real sockets: slow clients, deadlines, per-address
// limits and the proxy setting. All of 127/8 is loopback, so clients pick their address.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "tests/support/backend/BackendTestServer.h"

namespace services::backend::testing {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A TCP connection to the server on 127.0.0.1 from the loopback address `from`.
class RawClient {
 public:
  // Binds the socket to `from` before connecting, so the server sees that address as the peer. The
  // local port stays 0, which lets the system pick a free one for each client.
  RawClient(const char* from, int port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, from, &local.sin_addr);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(static_cast<std::uint16_t>(port));
    ::inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
    // The order matters: connect on an unbound socket would choose the source address itself. The
    // chain stops at the first step that fails.
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0 ||
        ::connect(fd_, reinterpret_cast<sockaddr*>(&server), sizeof(server)) != 0) {
      throw std::runtime_error(std::string("cannot connect from ") + from);
    }
  }
  ~RawClient() { ::close(fd_); }
  // The object owns its descriptor; a copy would close the same number twice, perhaps after
  // another socket had reused it.
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE that
  // would end the test process. The result is dropped because the tests may still be sending when
  // the server hangs up.
  void Send(const std::string& text) const { (void)::send(fd_, text.data(), text.size(), MSG_NOSIGNAL); }
  // Also true when the server has closed the connection, since poll reports a hang-up as an event;
  // recv then tells data from the end.
  bool Readable(std::chrono::milliseconds wait) const {
    pollfd entry{fd_, POLLIN, 0};
    return ::poll(&entry, 1, static_cast<int>(wait.count())) > 0;
  }
  // What the server sends until it closes the connection or `wait` passes.
  std::string ReadUntilClosed(std::chrono::milliseconds wait) const {
    std::string out;
    // The end is fixed once and each poll gets only the time left, so an answer that arrives in
    // pieces cannot stretch the wait.
    const auto end = Clock::now() + wait;
    char buffer[4096];
    while (Clock::now() < end && Readable(std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()))) {
      const ssize_t got = ::recv(fd_, buffer, sizeof(buffer), 0);
      // 0 is an orderly close and a negative value an error; either way, what has arrived so far
      // is returned.
      if (got <= 0) break;
      out.append(buffer, static_cast<std::size_t>(got));
    }
    return out;
  }

 private:
  int fd_;
};

// The status and JSON body of one raw HTTP answer; status 0 when there is none.
Answer Parse(const std::string& raw) {
  Answer answer;
  // "HTTP/1.1 " is 9 characters and the status 3 more, so 12 is the least that can be read:
  // "HTTP/1.1 408 ..." gives 408 from offset 9.
  if (raw.rfind("HTTP/1.1 ", 0) != 0 || raw.size() < 12) return answer;
  answer.status = std::stoi(raw.substr(9, 3));
  const auto body = raw.find("\r\n\r\n");
  // With exceptions off, a missing or malformed body gives a discarded JSON value, so the test
  // fails on its expectation and not on a throw.
  answer.body = nlohmann::json::parse(body == std::string::npos ? "" : raw.substr(body + 4), nullptr, false);
  return answer;
}

// "Connection: close" lets ReadUntilClosed return as soon as the answer is complete instead of
// using up its wait. Each extra header must bring its own line end.
std::string Health(const std::string& extraHeaders = "") {
  return "GET /v1/health HTTP/1.1\r\nHost: backend\r\n" + extraHeaders + "Connection: close\r\n\r\n";
}

// Sends a header line to every client every 200 ms, so a time-out that restarts with each
// byte never ends their requests.
class Trickler {
 public:
  // The thread reads the caller's vector by reference, so the vector must outlive this object and
  // stay unchanged while it runs.
  explicit Trickler(const std::vector<std::unique_ptr<RawClient>>& clients)
      : thread_([this, &clients] {
          while (!stop_) {
            for (const auto& client : clients) client->Send("X-Slow: 1\r\n");
            std::this_thread::sleep_for(200ms);
          }
        }) {}
  ~Trickler() {
    // The flag has to be set before the join, or the loop would not end. The join may take up to
    // one 200 ms sleep.
    stop_ = true;
    thread_.join();
  }

 private:
  // Declared before the thread, because members are initialised in this order and the loop reads
  // the flag as soon as it starts.
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

TEST(ConnectionTest, SlowClientsOfOneAddressLeaveRoomForEveryoneElse) {
  BackendTestServer server(Storage::Sqlite);
  std::vector<std::unique_ptr<RawClient>> slow;
  // No client sends the blank line that ends its headers, so all 64 requests stay open for the
  // whole test.
  for (int i = 0; i < 64; ++i) {
    slow.push_back(std::make_unique<RawClient>("127.0.0.2", server.Port()));
    slow.back()->Send("POST /v1/health HTTP/1.1\r\nHost: backend\r\n");
  }
  // Declared after `slow`, so it is destroyed first and its thread has stopped before the clients
  // go away.
  Trickler trickler(slow);
  std::this_thread::sleep_for(300ms);
  for (int probe = 0; probe < 3; ++probe) {
    httplib::Client http("127.0.0.1", server.Port());
    http.set_read_timeout(3, 0);
    const auto start = Clock::now();
    const auto response = http.Get("/v1/health");
    const auto took = Clock::now() - start;
    // Fatal, because the next line dereferences the response.
    ASSERT_TRUE(response) << "no answer while slow clients are connected";
    EXPECT_EQ(response->status, 200);
    // Generous against a loaded machine; a stalled server takes seconds.
    EXPECT_LT(took, 500ms);
  }
}

TEST(ConnectionTest, ARequestMustArriveWholeWithinItsDeadline) {
  ConnectionLimits limits;
  limits.requestDeadline = 1s;
  BackendTestServer server(Storage::Sqlite, ShippedConfig(), limits);
  struct Case {
    const char* what;
    std::string head, drip;
  };
  // Both cases send something about every 100 ms, so a time-out between bytes would not fire. The
  // body case would need 100 drips, about 10 s, to complete, well past the 6 s the loop allows.
  const Case cases[] = {
      {"headers a line at a time", "POST /v1/health HTTP/1.1\r\nHost: backend\r\n", "X-Slow: 1\r\n"},
      {"the body a byte at a time", "POST /v1/profile HTTP/1.1\r\nHost: backend\r\nContent-Length: 100\r\n\r\n", "{"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RawClient client("127.0.0.1", server.Port());
    client.Send(c.head);
    // In the loop below, Readable both paces the drips and notices the answer, so sending stops
    // once the server has spoken. The 6 s bound keeps a server without a deadline from hanging the
    // test.
    const auto start = Clock::now();
    while (Clock::now() - start < 6s && !client.Readable(100ms)) client.Send(c.drip);
    const auto took = Clock::now() - start;
    const Answer answer = Parse(client.ReadUntilClosed(2s));
    EXPECT_EQ(answer.status, 408);
    EXPECT_EQ(answer.Kind(), "timeout");
    // Well above the 1 s deadline but below the loop's 6 s, so giving up without an answer fails
    // here too.
    EXPECT_LT(took, 4s);
  }
}

TEST(ConnectionTest, AnAddressOverItsLimitIsRefusedAndOthersAreServed) {
  ConnectionLimits limits;
  limits.maxConnectionsPerAddress = 4;
  BackendTestServer server(Storage::Sqlite, ShippedConfig(), limits);
  std::vector<std::unique_ptr<RawClient>> held;
  // These four requests lack their final blank line, so they hold the address's four slots without
  // being answered.
  for (int i = 0; i < 4; ++i) {
    held.push_back(std::make_unique<RawClient>("127.0.0.2", server.Port()));
    held.back()->Send("GET /v1/health HTTP/1.1\r\n");
  }
  RawClient fifth("127.0.0.2", server.Port());
  // A complete and valid request: only the count of its address can get it refused.
  fifth.Send(Health());
  const Answer refused = Parse(fifth.ReadUntilClosed(3s));
  EXPECT_EQ(refused.status, 429);
  EXPECT_EQ(refused.Kind(), "too_many_connections");

  RawClient other("127.0.0.1", server.Port());
  other.Send(Health());
  EXPECT_EQ(Parse(other.ReadUntilClosed(3s)).status, 200);

  // A closed connection gives its slot back.
  held.pop_back();
  int status = 0;
  // The server notices the closed connection in its own time, so this tries again every 20 ms for
  // up to 3 s. Each attempt closes its own connection at the end of the round.
  for (const auto end = Clock::now() + 3s; status != 200 && Clock::now() < end; std::this_thread::sleep_for(20ms)) {
    RawClient again("127.0.0.2", server.Port());
    again.Send(Health());
    status = Parse(again.ReadUntilClosed(3s)).status;
  }
  EXPECT_EQ(status, 200);
}

TEST(ConnectionTest, BehindATrustedProxyTheForwardedClientCountsNotTheProxy) {
  ConnectionLimits limits;
  limits.maxConnectionsPerAddress = 2;
  limits.trustedProxies = {"127.0.0.3"};
  BackendTestServer server(Storage::Sqlite, ShippedConfig(), limits);
  // Two requests of one client, through the proxy, waiting for their bodies.
  std::vector<std::unique_ptr<RawClient>> held;
  // The headers are complete, so the server knows the forwarded client, but the 10 body bytes are
  // not sent, which keeps both requests open and the limit of 2 reached.
  for (int i = 0; i < 2; ++i) {
    held.push_back(std::make_unique<RawClient>("127.0.0.3", server.Port()));
    held.back()->Send(
        "POST /v1/profile HTTP/1.1\r\nHost: backend\r\nX-Forwarded-For: 203.0.113.7\r\nContent-Length: 10\r\n\r\n");
  }
  // Gives the server time to read both headers; a probe sent earlier might find the client still
  // under its limit.
  std::this_thread::sleep_for(200ms);
  struct Case {
    const char* what;
    const char* from;
    std::string headers;
    int status;
  };
  const Case cases[] = {
      {"the same client again", "127.0.0.3", "X-Forwarded-For: 203.0.113.7\r\n", 429},
      {"a client named before the proxy's own hop", "127.0.0.3", "X-Forwarded-For: 203.0.113.9, 203.0.113.7\r\n", 429},
      {"another client of the proxy", "127.0.0.3", "X-Forwarded-For: 203.0.113.8\r\n", 200},
      {"an untrusted peer naming the busy client", "127.0.0.2", "X-Forwarded-For: 203.0.113.7\r\n", 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RawClient client(c.from, server.Port());
    client.Send(Health(c.headers));
    const Answer answer = Parse(client.ReadUntilClosed(3s));
    EXPECT_EQ(answer.status, c.status);
    EXPECT_EQ(answer.Kind(), c.status == 429 ? "too_many_connections" : "");
  }
}

TEST(ConnectionTest, RequestsTheHttpLayerRefusesGetAnErrorAnswer) {
  BackendTestServer server(Storage::Sqlite);
  struct Case {
    const char* what;
    std::string request;
    int status;
    const char* kind;
  };
  const Case cases[] = {
      {"not HTTP", "HELLO THERE\r\n\r\n", 400, "invalid_request"},
      {"a path that is not UTF-8", "POST /v1/\xff\xfe HTTP/1.1\r\nHost: b\r\nContent-Length: 0\r\n\r\n", 404,
       "not_found"},
      // The library leaves a GET's body unread, to be taken for the next request.
      {"a GET whose body is another request",
       "GET /v1/health HTTP/1.1\r\nHost: b\r\nContent-Length: 38\r\n\r\nPOST /v1/nothing HTTP/1.1\r\nHost: b\r\n\r\n",
       400, "invalid_request"},
      {"a chunked body past the limit",
       "POST /v1/profile HTTP/1.1\r\nHost: b\r\nTransfer-Encoding: chunked\r\n\r\n" +
           [] {
             std::string chunks;
             // Each chunk is 0x400 = 1024 bytes, so 200 of them carry 204800 bytes. The closing
             // zero chunk is left out: the answer has to come from the limit, not from the end of
             // the body.
             for (int i = 0; i < 200; ++i) chunks += "400\r\n" + std::string(1024, 'x') + "\r\n";
             return chunks;
           }(),
       413, "too_large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RawClient client("127.0.0.1", server.Port());
    client.Send(c.request);
    const std::string raw = client.ReadUntilClosed(3s);
    const Answer answer = Parse(raw);
    EXPECT_EQ(answer.status, c.status);
    EXPECT_EQ(answer.Kind(), c.kind);
    // The search starts at 1 to skip the status line of the first answer; a further match would
    // mean that leftover bytes were served as another request.
    EXPECT_EQ(raw.find("HTTP/1.1", 1), std::string::npos) << "a second answer";
  }
}

}  // namespace
}  // namespace services::backend::testing
