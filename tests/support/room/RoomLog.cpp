/*
 * Collects engine and room server log lines through two sinks that append to separate lists under
 * one mutex. The queries take the same mutex, so a test can read while other threads log. The
 * sinks point at this object and must be removed before its lists go.
 */
#include "tests/support/room/RoomLog.h"

#include <algorithm>

#include "services/room/ServerLog.h"

namespace test_support {

RoomLog::RoomLog() {
  engine::Log::SetStderrEnabled(false);
  roomserver::ServerLog::SetStderrEnabled(false);
  engineSink_ = engine::Log::AddSink([this](const engine::LogRecord& record) {
    std::lock_guard lock(mutex_);
    engineLines_.push_back(record);
  });
  // The level is dropped here, so server lines can be searched by text but not picked out by
  // severity.
  serverSink_ = roomserver::ServerLog::AddSink([this](roomserver::LogLevel, const std::string& line) {
    std::lock_guard lock(mutex_);
    serverLines_.push_back(line);
  });
}

RoomLog::~RoomLog() {
  roomserver::ServerLog::RemoveSink(serverSink_);
  engine::Log::RemoveSink(engineSink_);
  roomserver::ServerLog::SetStderrEnabled(true);
  engine::Log::SetStderrEnabled(true);
}

std::size_t RoomLog::EngineLinesContaining(std::string_view text) const {
  std::lock_guard lock(mutex_);
  // Counts lines, not occurrences: a line holding the text twice adds one, and an empty text
  // matches every line.
  return static_cast<std::size_t>(
      std::count_if(engineLines_.begin(), engineLines_.end(),
                    [text](const engine::LogRecord& record) { return record.text.find(text) != std::string::npos; }));
}

std::size_t RoomLog::ServerLinesContaining(std::string_view text) const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(
      std::count_if(serverLines_.begin(), serverLines_.end(),
                    [text](const std::string& line) { return line.find(text) != std::string::npos; }));
}

std::vector<std::string> RoomLog::EngineErrors() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> errors;
  for (const engine::LogRecord& record : engineLines_) {
    if (record.level == engine::LogLevel::Error) errors.push_back(record.text);
  }
  return errors;
}

std::vector<engine::LogRecord> RoomLog::EngineLines() const {
  std::lock_guard lock(mutex_);
  // The copy is made before the lock is released.
  return engineLines_;
}

}  // namespace test_support
