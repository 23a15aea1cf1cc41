/*
 * Sends each message either to an installed sink or, time-stamped, to stderr. One mutex covers the
 * choice, the output and the replacement of the sink, so lines do not mix and a sink is not
 * swapped while it runs.
 */
#include "services/backend/ServerLog.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>

namespace services::backend {
namespace {

std::mutex& Mutex() {
  static std::mutex mutex;
  return mutex;
}

std::function<void(bool, std::string_view)>& Sink() {
  static std::function<void(bool, std::string_view)> sink;
  return sink;
}

void Write(bool error, std::string_view text) {
  std::lock_guard lock(Mutex());
  // The sink runs with the mutex held, so it must not log or call SetSink itself.
  if (Sink()) {
    Sink()(error, text);
    return;
  }
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
  // A string_view need not end in NUL, so the length bounds the print.
  std::fprintf(stderr, "%s %s %.*s\n", stamp, error ? "ERROR" : "INFO", static_cast<int>(text.size()), text.data());
  std::fflush(stderr);
}

}  // namespace

void ServerLog::Info(std::string_view text) { Write(false, text); }
void ServerLog::Error(std::string_view text) { Write(true, text); }

void ServerLog::SetSink(std::function<void(bool, std::string_view)> sink) {
  std::lock_guard lock(Mutex());
  Sink() = std::move(sink);
}

}  // namespace services::backend
