/*
 * Writes each log record to stderr and to the registered sinks. The level shortcuts all go through
 * Write, which holds the mutex of one process-wide state for the whole record, so records from
 * several threads come out whole and in the same order everywhere. Adding or removing a sink and
 * switching stderr take the same mutex.
 */
#include "services/room/ServerLog.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <mutex>

namespace roomserver {
namespace {

struct LogState {
  std::mutex mutex;
  std::map<int, ServerLog::Sink> sinks;
  int nextId = 1;
  bool toStderr = true;
};

// Built on first use, so code that logs during static initialisation finds it ready.
LogState& State() {
  static LogState state;
  return state;
}

std::string_view LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

}  // namespace

void ServerLog::Info(std::string_view text) { Write(LogLevel::Info, text); }
void ServerLog::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void ServerLog::Error(std::string_view text) { Write(LogLevel::Error, text); }

void ServerLog::Write(LogLevel level, std::string_view text) {
  LogState& state = State();
  const std::string line(text);
  // Held until the last sink returns, so a sink must not call ServerLog itself: the mutex is not
  // recursive.
  std::lock_guard lock(state.mutex);
  if (state.toStderr) {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // strftime stops at whole seconds, so the milliseconds are taken separately: 1234567 ms since
    // the epoch leaves 567.
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &utc);
    std::fprintf(stderr, "%s.%03dZ %s %s\n", stamp, static_cast<int>(millis), LevelName(level).data(), line.c_str());
    std::fflush(stderr);
  }
  // Sinks get the bare text and the level, without the time stamp, also when stderr is off.
  for (const auto& [id, sink] : state.sinks) sink(level, line);
}

int ServerLog::AddSink(Sink sink) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  const int id = state.nextId++;
  state.sinks.emplace(id, std::move(sink));
  return id;
}

void ServerLog::RemoveSink(int id) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.sinks.erase(id);
}

void ServerLog::SetStderrEnabled(bool enabled) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.toStderr = enabled;
}

}  // namespace roomserver
