/*
 * Sends each line in turn to stderr, the open file and the sinks, all held in one function-local
 * state that is created on first use. Only the file gets timestamps; sinks receive the level and
 * the bare text.
 */
#include "engine/base/Log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <map>
#include <vector>

namespace engine {
namespace {

struct LogState {
  std::ofstream file;
  std::map<int, Log::Sink> sinks;
  // Ids only count up, so removing a sink twice cannot hit one added later.
  int nextSinkId = 1;
  bool stderrEnabled = true;
};

LogState& State() {
  static LogState state;
  return state;
}

std::string Timestamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
  return buffer;
}

}  // namespace

void Log::Debug(std::string_view text) { Write(LogLevel::Debug, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  LogState& state = State();
  const char* tag = level == LogLevel::Debug ? "debug" : "error";
  if (state.stderrEnabled) std::cerr << '[' << tag << "] " << text << '\n';
  if (state.file.is_open()) {
    state.file << Timestamp() << " [" << tag << "] " << text << '\n';
    // Flushed per line so that the lines written so far survive a crash of the process.
    state.file.flush();
  }
  if (state.sinks.empty()) return;
  const LogRecord record{level, std::string(text)};
  // A sink may remove itself while it runs, so iterate over a copy of the ids.
  std::vector<int> ids;
  ids.reserve(state.sinks.size());
  for (const auto& [id, sink] : state.sinks) ids.push_back(id);
  for (int id : ids) {
    // Looked up again because an earlier sink may have removed this one. Sinks run in the order
    // they were added, and one added during the loop first sees the next record.
    auto it = state.sinks.find(id);
    if (it != state.sinks.end()) it->second(record);
  }
}

bool Log::OpenFile(const std::filesystem::path& path) {
  LogState& state = State();
  state.file.close();
  std::error_code error;
  // A failure here is not reported by itself; it shows when the file does not open.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
  state.file.open(path, std::ios::app);
  if (!state.file.is_open()) {
    std::cerr << "[error] cannot open log file " << path << '\n';
    return false;
  }
  return true;
}

void Log::CloseFile() { State().file.close(); }

int Log::AddSink(Sink sink) {
  LogState& state = State();
  const int id = state.nextSinkId++;
  state.sinks.emplace(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) { State().sinks.erase(id); }

void Log::SetStderrEnabled(bool enabled) { State().stderrEnabled = enabled; }

}  // namespace engine
