/*
 * Passes the engine's logging calls to one process-wide common logger, built on first use so that
 * logging from another file's static initialisation finds it ready.
 */
#include "engine/base/Log.h"

namespace engine {
namespace {

common::log::Logger& Logger() {
  using Format = common::log::LineFormat;
  static common::log::Logger logger("engine", Format{Format::Stamp::None, Format::Word::Bracketed},
                                    Format{Format::Stamp::LocalSeconds, Format::Word::Bracketed});
  return logger;
}

}  // namespace

void Log::Debug(std::string_view text) { Write(LogLevel::Debug, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }
void Log::Write(LogLevel level, std::string_view text) { Logger().Write(level, text); }

bool Log::OpenFile(const std::filesystem::path& path) { return Logger().OpenFile(path); }
void Log::CloseFile() { Logger().CloseFile(); }

int Log::AddSink(Sink sink) {
  // The adapter packs level and text into the single argument an engine sink takes. The id is the
  // logger's own, the one RemoveSink hands back.
  return Logger().AddSink([sink = std::move(sink)](LogLevel level, const std::string& text) { sink({level, text}); });
}
void Log::RemoveSink(int id) { Logger().RemoveSink(id); }

void Log::SetStderrEnabled(bool enabled) { Logger().SetStderrEnabled(enabled); }

}  // namespace engine
