/*
 * Carries match reports from the server loop to the backend through one queue and one worker
 * thread. Settle and Record build calls that Queue appends; Work copies the front one, runs it
 * through Send until it is delivered or given up, and then removes it. mutex_ guards the queue,
 * the stop flag and the drain deadline, and wake_ signals new calls and the stop. The mutex is not
 * held during a request, so queuing does not wait for the network.
 */
#include "services/room/BackendReporter.h"

#include <httplib.h>

#include <algorithm>
#include <cstdio>
#include <regex>

#include "common/room_tickets/ServiceSignature.h"
#include "services/room/ServerLog.h"

namespace roomserver {

namespace backend_api = common::backend_api;

namespace {

std::string FormatSeconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", seconds);
  return text;
}

// Splits the seconds into whole and micro parts: 2.5 becomes 2 s and 500000 us.
void SetTimeouts(httplib::Client& http, double seconds) {
  const auto whole = static_cast<time_t>(seconds);
  const auto micros = static_cast<time_t>((seconds - static_cast<double>(whole)) * 1e6);
  http.set_connection_timeout(whole, micros);
  http.set_read_timeout(whole, micros);
  http.set_write_timeout(whole, micros);
}

}  // namespace

// Started in the body, when the members Work uses have been initialized.
BackendReporter::BackendReporter(Options options) : options_(std::move(options)) {
  worker_ = std::thread([this] { Work(); });
}

BackendReporter::~BackendReporter() { Stop(); }

bool BackendReporter::CheckBaseUrl(std::string_view url, std::string& error) {
  static const std::regex shape("http://[A-Za-z0-9.-]+(:([0-9]{1,5}))?/?");
  std::match_results<std::string_view::const_iterator> parts;
  if (!std::regex_match(url.begin(), url.end(), parts, shape)) {
    error = "'" + std::string(url) + "' is not a backend URL of the form http://host:port";
    return false;
  }
  // The pattern allows up to five digits, so stoi cannot overflow, but 70000 still gets this far.
  if (parts[2].matched && std::stoi(parts[2].str()) > 65535) {
    error = "'" + std::string(url) + "' names a port above 65535";
    return false;
  }
  return true;
}

void BackendReporter::Settle(const backend_api::MatchSettlement& settlement) {
  std::string names;
  for (const backend_api::PlayerSettlement& s : settlement.settlements) {
    names += (names.empty() ? "'" : ", '") + s.playerId + "'";
  }
  Queue({backend_api::route::MATCH_SETTLE, backend_api::ToJson(settlement).dump(),
         "the settlement of match " + settlement.matchId + " for " + names});
}

void BackendReporter::Record(const backend_api::MatchRecord& record) {
  Queue(
      {backend_api::route::MATCH_RECORD, backend_api::ToJson(record).dump(), "the record of match " + record.matchId});
}

void BackendReporter::Queue(Call call) {
  {
    std::lock_guard lock(mutex_);
    if (!stopping_) {
      queue_.push_back(std::move(call));
      wake_.notify_all();
      return;
    }
  }
  // Reached only when the call was not moved into the queue, and after the lock is released, so
  // logging does not hold up the worker.
  Lost(call, "it came after the reporter had stopped");
}

void BackendReporter::Stop() {
  {
    std::lock_guard lock(mutex_);
    // Only the first Stop sets the deadline; the destructor calling it again does not extend the
    // drain.
    if (!stopping_) {
      stopping_ = true;
      drainEnd_ = Clock::now() +
                  std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options_.drainSeconds));
    }
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void BackendReporter::Lost(const Call& call, const std::string& why) const {
  ServerLog::Error("match report lost: " + call.what + " to " + options_.baseUrl + call.route + ": " + why);
}

bool BackendReporter::PauseUntil(Clock::time_point until) {
  std::unique_lock lock(mutex_);
  for (;;) {
    // Worked out anew after each wake-up, since Stop may have brought the end forward: with 8 s
    // left to pause and a 3 s drain, the wait ends after 3 s and the result is false. A wake-up
    // for a newly queued call just waits on.
    const Clock::time_point end = stopping_ ? std::min(until, drainEnd_) : until;
    if (Clock::now() >= end) break;
    wake_.wait_until(lock, end);
  }
  return !(stopping_ && Clock::now() >= drainEnd_);
}

void BackendReporter::Work() {
  for (;;) {
    Call call;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      // Empty here means a stop was asked for, as the wait ends only on that or on a queued call.
      if (queue_.empty()) return;
      if (stopping_ && Clock::now() >= drainEnd_) {
        for (const Call& left : queue_) Lost(left, "the server stopped before it went out");
        queue_.clear();
        return;
      }
      // A copy, so the lock can go while sending. The original stays in front until the end of the
      // round, and as only this thread removes calls, pop_front takes the same one.
      call = queue_.front();
    }
    const Clock::time_point firstTry = Clock::now();
    double pause = options_.firstPauseSeconds;
    for (int tries = 1;; ++tries) {
      const Attempt attempt = Send(call);
      if (attempt.delivered) {
        if (tries > 1) ServerLog::Info("delivered " + call.what + " after " + std::to_string(tries) + " tries");
        break;
      }
      if (!attempt.again) {
        Lost(call, "refused: " + attempt.problem);
        break;
      }
      const double trying = std::chrono::duration<double>(Clock::now() - firstTry).count();
      // Checked after a failed try, so at least one is made. With the defaults and instant
      // failures, tries start at 0, 0.5, 1.5, 3.5, 7.5 and 15.5 s, then every 8 s; the twelfth, at
      // 63.5 s, is the last.
      if (trying >= options_.retrySeconds) {
        Lost(call, "no success in " + FormatSeconds(trying) + " s of " + std::to_string(tries) +
                       " tries (last: " + attempt.problem + ")");
        break;
      }
      const auto wait = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(pause));
      if (!PauseUntil(Clock::now() + wait)) {
        Lost(call, "the server stopped before it went out (last: " + attempt.problem + ")");
        break;
      }
      pause = std::min(pause * 2, options_.longestPauseSeconds);
    }
    std::lock_guard lock(mutex_);
    queue_.pop_front();
  }
}

BackendReporter::Attempt BackendReporter::Send(const Call& call) const {
  httplib::Client http(options_.baseUrl);
  SetTimeouts(http, options_.callTimeoutSeconds);
  // Taken once per try, so the time header and the signature agree, and a retry is signed with a
  // fresh time.
  const std::int64_t now =
      options_.unixSeconds
          ? options_.unixSeconds()
          : std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                .count();
  const httplib::Headers headers{
      {backend_api::header::SERVICE_TIME, std::to_string(now)},
      {backend_api::header::SERVICE_SIGNATURE, room_tickets::SignServiceCall(options_.key, now, call.body)},
  };
  const httplib::Result result = http.Post(call.route, headers, call.body, "application/json");
  // A timeout does not tell whether the backend handled the call, so a retry may deliver the same
  // body twice.
  if (!result) return {false, true, "no answer (" + httplib::to_string(result.error()) + ")"};
  const int status = result->status;
  if (status >= 200 && status < 300) return {true, false, {}};
  std::string problem = "status " + std::to_string(status);
  if (!result->body.empty()) problem += ": " + result->body.substr(0, 200);
  // 503, 408 and 429 are tried again; 400 or a redirect such as 302 is final.
  return {false, status >= 500 || status == 408 || status == 429, problem};
}

}  // namespace roomserver
