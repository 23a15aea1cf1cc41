/*
 * Sends each log line to stderr and an optional file through one spdlog logger, then hands the
 * text to the registered callbacks. The constructor sets up the stderr output, and OpenFile and
 * CloseFile add and remove the file output on the same logger. One recursive mutex guards the
 * outputs and the callbacks and stays held while callbacks run, so a callback may call back into
 * the logger, but a slow one delays other threads that log.
 */
#include "common/log/Logger.h"

#include <spdlog/logger.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

#include <sstream>
#include <vector>

namespace common::log {
namespace {

spdlog::level::level_enum ToSpdlog(Level level) {
  switch (level) {
    case Level::Debug:
      return spdlog::level::debug;
    case Level::Info:
      return spdlog::level::info;
    case Level::Warning:
      return spdlog::level::warn;
    case Level::Error:
      return spdlog::level::err;
  }
  return spdlog::level::err;
}

// The level's word in capitals ("%*"): spdlog's own names are lower case.
class UpperLevel : public spdlog::custom_flag_formatter {
 public:
  void format(const spdlog::details::log_msg& message, const std::tm&, spdlog::memory_buf_t& out) override {
    const spdlog::string_view_t name = spdlog::level::to_string_view(message.level);
    for (const char c : name) out.push_back(static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
  }
  std::unique_ptr<custom_flag_formatter> clone() const override { return std::make_unique<UpperLevel>(); }
};

std::unique_ptr<spdlog::formatter> Formatter(LineFormat format) {
  std::string pattern;
  switch (format.stamp) {
    case LineFormat::Stamp::None:
      break;
    case LineFormat::Stamp::LocalSeconds:
      pattern = "%Y-%m-%d %H:%M:%S ";
      break;
    case LineFormat::Stamp::UtcSeconds:
      pattern = "%Y-%m-%dT%H:%M:%SZ ";
      break;
    case LineFormat::Stamp::UtcMilliseconds:
      pattern = "%Y-%m-%dT%H:%M:%S.%eZ ";
      break;
  }
  switch (format.word) {
    case LineFormat::Word::Bracketed:
      pattern += "[%l] ";
      break;
    case LineFormat::Word::Lower:
      pattern += "%l ";
      break;
    case LineFormat::Word::Upper:
      pattern += "%* ";
      break;
  }
  pattern += "%v";
  // The UTC patterns contain a literal Z, which is true only if the formatter also converts the
  // time to UTC.
  const bool local = format.stamp == LineFormat::Stamp::None || format.stamp == LineFormat::Stamp::LocalSeconds;
  auto formatter = std::make_unique<spdlog::pattern_formatter>(
      local ? spdlog::pattern_time_type::local : spdlog::pattern_time_type::utc, "\n");
  // The flag has to be added before the pattern is set, because set_pattern compiles the pattern
  // and looks up %* then. With no stamp and a bracketed word the pattern is "[%l] %v", which
  // prints a warning "x" as "[warning] x".
  formatter->add_flag<UpperLevel>('*').set_pattern(pattern);
  return formatter;
}

}  // namespace

Logger::Logger(std::string name, LineFormat stderrFormat, LineFormat fileFormat)
    : fileFormat_(fileFormat), stderr_(std::make_shared<spdlog::sinks::stderr_sink_mt>()) {
  stderr_->set_formatter(Formatter(stderrFormat));
  logger_ = std::make_shared<spdlog::logger>(std::move(name), stderr_);
  // spdlog starts a logger at info level, which would drop Debug lines, and does not flush after
  // each line unless told to.
  logger_->set_level(spdlog::level::trace);
  logger_->flush_on(spdlog::level::trace);
}

Logger::~Logger() = default;

void Logger::Write(Level level, std::string_view text) {
  std::lock_guard lock(mutex_);
  logger_->log(ToSpdlog(level), spdlog::string_view_t(text.data(), text.size()));
  if (sinks_.empty()) return;
  const std::string line(text);
  // A sink may remove itself while it runs, so go over a copy of the ids.
  std::vector<int> ids;
  ids.reserve(sinks_.size());
  for (const auto& [id, sink] : sinks_) ids.push_back(id);
  for (const int id : ids) {
    const auto it = sinks_.find(id);
    // Skips a sink that an earlier one removed during this line. A sink added meanwhile is not in
    // the copy, so it does not get this line.
    if (it == sinks_.end()) continue;
    const Sink sink = it->second;  // the sink may remove itself and so its own function
    sink(level, line);
  }
}

void Logger::SetStderrEnabled(bool enabled) {
  std::lock_guard lock(mutex_);
  // Switches the sink and not the logger, whose level would silence the file too.
  stderr_->set_level(enabled ? spdlog::level::trace : spdlog::level::off);
}

bool Logger::OpenFile(const std::filesystem::path& path) {
  std::lock_guard lock(mutex_);
  // The old file is closed first, so after a failed open no file is being logged to. CloseFile
  // takes the mutex a second time, which works because it is recursive.
  CloseFile();
  std::error_code ignored;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
  try {
    file_ = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path.string());
  } catch (const spdlog::spdlog_ex&) {
    std::ostringstream what;
    what << "cannot open log file " << path;
    const std::string text = what.str();
    // Straight to the stderr sink: it says so even while stderr is off for log lines.
    stderr_->log(spdlog::details::log_msg(logger_->name(), spdlog::level::err, spdlog::string_view_t(text)));
    stderr_->flush();
    return false;
  }
  file_->set_formatter(Formatter(fileFormat_));
  logger_->sinks().push_back(file_);
  return true;
}

void Logger::CloseFile() {
  std::lock_guard lock(mutex_);
  if (!file_) return;
  // spdlog does not lock this list itself, so changing it relies on mutex_ keeping Write out.
  auto& sinks = logger_->sinks();
  std::erase(sinks, file_);
  file_.reset();
}

int Logger::AddSink(Sink sink) {
  std::lock_guard lock(mutex_);
  const int id = nextSinkId_++;
  sinks_.emplace(id, std::move(sink));
  return id;
}

// An unknown id is ignored. From another thread this waits for a Write in progress, so the sink is
// not called after it returns.
void Logger::RemoveSink(int id) {
  std::lock_guard lock(mutex_);
  sinks_.erase(id);
}

}  // namespace common::log
