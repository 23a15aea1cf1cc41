/*
 * Forwards the room server's log lines and sink changes to one process-wide logger, which stamps
 * them with UTC milliseconds and a lower-case level word.
 */
#include "services/room/ServerLog.h"

namespace roomserver {
namespace {

common::log::Logger& Logger() {
  using Format = common::log::LineFormat;
  // Built on the first call, once even when threads race, so sinks and the stderr switch act on
  // one logger.
  static common::log::Logger logger("room", Format{Format::Stamp::UtcMilliseconds, Format::Word::Lower});
  return logger;
}

}  // namespace

void ServerLog::Info(std::string_view text) { Write(LogLevel::Info, text); }
void ServerLog::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void ServerLog::Error(std::string_view text) { Write(LogLevel::Error, text); }
void ServerLog::Write(LogLevel level, std::string_view text) { Logger().Write(level, text); }

int ServerLog::AddSink(Sink sink) { return Logger().AddSink(std::move(sink)); }
void ServerLog::RemoveSink(int id) { Logger().RemoveSink(id); }
void ServerLog::SetStderrEnabled(bool enabled) { Logger().SetStderrEnabled(enabled); }

}  // namespace roomserver
