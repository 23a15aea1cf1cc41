#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace roomserver {

enum class LogLevel { Info, Warning, Error };

// The room server's log: one line per record on stderr, "<UTC time> <level> <text>", and to
// every sink (tests read the lines there). Safe from any thread.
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
