#include "apps/ninja/PlaySession.h"

#include <random>

#include "apps/ninja/GameContent.h"

namespace apps {

namespace {

// Play in a window draws fresh random numbers each time; a recorded run uses the seed every
// headless run has, so that its replay meets the same random pauses and places.
std::uint32_t SeedFor(const CommandLine& line) {
  return line.recordFile.empty() ? std::random_device{}() : engine::EngineOptions::DEFAULT_RANDOM_SEED;
}

}  // namespace

PlaySession::PlaySession(const CommandLine& line)
    : line_(line), engine_(engine::EngineOptions{.settingsFile = {}, .headless = false, .randomSeed = SeedFor(line)}) {
  if (!line_.recordFile.empty()) fixedTime_.emplace(engine_, RECORDED_FRAME_TIME);
  InstallGame(engine_);
}

bool PlaySession::Prepare(std::string& error) { return start_.Prepare(engine_, line_, error); }

bool PlaySession::Begin(std::string& error) {
  const std::string& scene = start_.Name();
  if (!engine_.LoadSceneNow(scene)) {
    error = "unknown scene \"" + scene + "\"";
    return false;
  }
  if (start_.Map() != nullptr && !start_.Map()->Failure().empty()) {
    error = start_.Map()->Failure();
    return false;
  }
  if (!line_.recordFile.empty()) {
    recorder_ = KeyRecorder::Open(engine_, line_.recordFile, error);
    if (!recorder_) return false;
  }
  return true;
}

bool PlaySession::Finish() { return !recorder_ || recorder_->Finish(); }

}  // namespace apps
