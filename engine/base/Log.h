#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "common/log/Logger.h"

namespace engine {

// The engine writes Debug and Error lines.
using LogLevel = common::log::Level;

struct LogRecord {
  LogLevel level = LogLevel::Debug;
  std::string text;
};

// Process-wide log (a common::log::Logger): every line goes to stderr as "[debug] text", to the
// log file (when one is open) as "2027-01-04 21:36:13 [debug] text" in local time, and to every
// registered sink.
class Log {
 public:
  using Sink = std::function<void(const LogRecord&)>;

  static void Debug(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // Appends lines to `path` from now on (the folder is created). Returns false, and logs to
  // stderr, when the file cannot be opened.
  static bool OpenFile(const std::filesystem::path& path);
  static void CloseFile();

  // Sinks let tests and the headless runner see log lines. The id removes the sink again.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);

  // Silences stderr (the file and sinks still receive lines); the headless runner uses it
  // so stdout/stderr carry only its own output.
  static void SetStderrEnabled(bool enabled);
};

// Registers a sink for the lifetime of the object.
class ScopedLogSink {
 public:
  explicit ScopedLogSink(Log::Sink sink) : id_(Log::AddSink(std::move(sink))) {}
  ~ScopedLogSink() { Log::RemoveSink(id_); }
  ScopedLogSink(const ScopedLogSink&) = delete;
  ScopedLogSink& operator=(const ScopedLogSink&) = delete;

 private:
  int id_;
};

}  // namespace engine
