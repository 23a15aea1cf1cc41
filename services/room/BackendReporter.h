#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "common/room_tickets/RoomTicket.h"
#include "services/room/MatchReports.h"

namespace roomserver {

// Sends match settlements and records to the backend over HTTP, signed as service calls
// (room_tickets::SignServiceCall with the service key), from a worker thread of its own: the
// server loop only queues. Calls go out one at a time in the order they were queued; a call
// that gets no answer or a server error is tried again with growing pauses for a bounded time
// and then logged as lost; a call the backend refuses (another 4xx) is lost at once. The key is
// never logged.
class BackendReporter final : public MatchReports {
 public:
  struct Options {
    std::string baseUrl;  // "http://host:port"
    room_tickets::TicketKey key{};
    double retrySeconds = 60;                   // a failing call is tried again this long after its first try
    double firstPauseSeconds = 0.5;             // between the first tries; doubled after each failure
    double longestPauseSeconds = 8;             // the pause grows up to this
    double drainSeconds = 3;                    // on Stop, the queue is worked off this long at most
    double callTimeoutSeconds = 2;              // connecting, and waiting for the answer, each at most
    std::function<std::int64_t()> unixSeconds;  // the time calls are signed with; empty: the system's
  };

  explicit BackendReporter(Options options);
  ~BackendReporter() override;  // Stop()
  BackendReporter(const BackendReporter&) = delete;
  BackendReporter& operator=(const BackendReporter&) = delete;

  // Whether `url` is a base URL the reporter can call ("http://host" with an optional port);
  // otherwise `error` says why.
  static bool CheckBaseUrl(std::string_view url, std::string& error);

  void Settle(const common::backend_api::MatchSettlement& settlement) override;
  void Record(const common::backend_api::MatchRecord& record) override;

  // Works off what is queued for at most drainSeconds, logs whatever is left as lost and ends
  // the worker. Calls queued later are logged as lost at once.
  void Stop();

 private:
  using Clock = std::chrono::steady_clock;
  struct Call {
    const char* route = nullptr;
    std::string body;
    std::string what;  // "the settlement of match … ('bob', 'carol')" for log lines
  };
  struct Attempt {
    bool delivered = false;
    bool again = false;   // worth trying again
    std::string problem;  // what went wrong
  };

  void Queue(Call call);
  void Work();
  Attempt Send(const Call& call) const;
  // Waits until `until` (sooner at the drain deadline); false once the drain time is over.
  bool PauseUntil(Clock::time_point until);
  void Lost(const Call& call, const std::string& why) const;

  const Options options_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Call> queue_;
  bool stopping_ = false;
  Clock::time_point drainEnd_{};
  std::thread worker_;
};

}  // namespace roomserver
