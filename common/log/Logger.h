#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace spdlog {
class logger;
namespace sinks {
class sink;
}
}  // namespace spdlog

namespace common::log {

enum class Level { Debug, Info, Warning, Error };

// The shape of a log line: an optional time stamp, the level word, then the text.
struct LineFormat {
  enum class Stamp {
    None,
    LocalSeconds,     // "2027-01-04 21:36:13 "
    UtcSeconds,       // "2027-01-04T21:36:13Z "
    UtcMilliseconds,  // "2027-01-04T21:36:13.042Z "
  };
  enum class Word {
    Bracketed,  // "[debug] ", "[error] "
    Lower,      // "info ", "warning "
    Upper,      // "INFO ", "ERROR "
  };
  Stamp stamp = Stamp::None;
  Word word = Word::Bracketed;
};

// One log: every line goes to stderr (unless switched off), to the log file when one is open,
// and to every sink. Safe from any thread; lines are written whole, one at a time, and each
// is flushed at once. Sinks run in the order they were added, on the writing thread, and may
// remove themselves (or write again) while they run.
class Logger {
 public:
  using Sink = std::function<void(Level level, const std::string& text)>;

  // `name` tells the logs apart inside spdlog; `fileFormat` is the shape of the log file's lines.
  Logger(std::string name, LineFormat stderrFormat, LineFormat fileFormat = {});
  ~Logger();
  Logger(const Logger&) = delete;
  Logger& operator=(const Logger&) = delete;

  void Write(Level level, std::string_view text);

  void SetStderrEnabled(bool enabled);
  // Appends lines to `path` from now on (the folder is created). Returns false, and says so on
  // stderr (even when stderr is switched off), when the file cannot be opened.
  bool OpenFile(const std::filesystem::path& path);
  void CloseFile();

  int AddSink(Sink sink);
  void RemoveSink(int id);

 private:
  std::recursive_mutex mutex_;
  LineFormat fileFormat_;
  std::shared_ptr<spdlog::sinks::sink> stderr_;
  std::shared_ptr<spdlog::sinks::sink> file_;
  std::shared_ptr<spdlog::logger> logger_;
  std::map<int, Sink> sinks_;
  int nextSinkId_ = 1;
};

}  // namespace common::log
