#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "common/log/Logger.h"

namespace roomserver {

// The room server writes Info, Warning and Error lines.
using LogLevel = common::log::Level;

// The room server's log (a common::log::Logger): one line per record on stderr,
// "2027-01-04T21:36:13.042Z info text" (warning, error), and to every sink (tests read the
// lines there). Safe from any thread.
class ServerLog {
 public:
  using Sink = std::function<void(LogLevel, const std::string&)>;

  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  static void SetStderrEnabled(bool enabled);
};

}  // namespace roomserver
