#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"

namespace test_support {

// The engine's and the room server's log lines while the object lives, kept for the test to
// read instead of going to stderr (both logs are quiet meanwhile). Lines may come from any
// thread: the ENet server and the client transports run threads of their own.
class RoomLog {
 public:
  RoomLog();
  ~RoomLog();
  RoomLog(const RoomLog&) = delete;
  RoomLog& operator=(const RoomLog&) = delete;

  // How many engine (client) lines contain `text`.
  std::size_t EngineLinesContaining(std::string_view text) const;
  // How many room server lines contain `text`.
  std::size_t ServerLinesContaining(std::string_view text) const;
  // The engine's error lines, in order.
  std::vector<std::string> EngineErrors() const;
  // Every engine line, in order.
  std::vector<engine::LogRecord> EngineLines() const;

 private:
  mutable std::mutex mutex_;
  std::vector<engine::LogRecord> engineLines_;
  std::vector<std::string> serverLines_;
  int engineSink_ = 0;
  int serverSink_ = 0;
};

}  // namespace test_support
