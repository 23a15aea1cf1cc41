/*
 * Sends the server's log lines to one process-wide logger and lets a callback take the place of
 * stderr. The logger, the current sink's id and its mutex are function-local statics, created at
 * first use, so logging does not depend on the order in which static objects are constructed.
 */
#include "services/backend/ServerLog.h"

#include <mutex>
#include <optional>
#include <string>

#include "common/log/Logger.h"

namespace services::backend {
namespace {

using Format = common::log::LineFormat;

common::log::Logger& Logger() {
  static common::log::Logger logger("backend", Format{Format::Stamp::UtcSeconds, Format::Word::Upper});
  return logger;
}

// The id of the test sink that stands in for stderr.
std::mutex& SinkMutex() {
  static std::mutex mutex;
  return mutex;
}
std::optional<int>& SinkId() {
  static std::optional<int> id;
  return id;
}

}  // namespace

void ServerLog::Debug(std::string_view text) { Logger().Write(common::log::Level::Debug, text); }
void ServerLog::Info(std::string_view text) { Logger().Write(common::log::Level::Info, text); }
void ServerLog::Error(std::string_view text) { Logger().Write(common::log::Level::Error, text); }

void ServerLog::SetSink(std::function<void(bool, std::string_view)> sink) {
  std::lock_guard lock(SinkMutex());
  // The previous sink goes first, so repeated calls replace the callback and don't deliver lines
  // twice.
  if (SinkId()) Logger().RemoveSink(*SinkId());
  SinkId().reset();
  Logger().SetStderrEnabled(!sink);
  if (sink) {
    // The callback gets just an error flag, so Debug and Info lines look alike to it.
    SinkId() = Logger().AddSink([sink = std::move(sink)](common::log::Level level, const std::string& text) {
      sink(level == common::log::Level::Error, text);
    });
  }
}

}  // namespace services::backend
