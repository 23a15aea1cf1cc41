#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/headless/HeadlessHarness.h"
#include "tests/support/Frame.h"
#include "tests/support/ScratchFolder.h"

namespace test_support {

// How many of `lines` contain `text`.
inline std::size_t CountContaining(const std::vector<std::string>& lines, std::string_view text) {
  std::size_t count = 0;
  for (const std::string& line : lines) count += line.find(text) != std::string::npos ? 1 : 0;
  return count;
}

// One headless engine stepped one physics step per frame of FRAME, its settings on a file of
// its own, and the error lines of the log collected (stderr stays quiet meanwhile). The game's
// fixtures derive from it and add the content they install.
class HeadlessEngineTest : public ::testing::Test {
 protected:
  engine::Engine& E() { return harness.GetEngine(); }
  void Step(int frames = 1) { harness.Step(frames); }
  void StepSeconds(float seconds) { Step(Frames(seconds)); }
  std::size_t ErrorsContaining(std::string_view text) const { return CountContaining(errors, text); }

  // Declared first, so it goes last: the engine's own teardown stays off stderr too.
  struct QuietStderr {
    QuietStderr() { engine::Log::SetStderrEnabled(false); }
    ~QuietStderr() { engine::Log::SetStderrEnabled(true); }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;
  } quiet;
  ScratchFolder scratch{"ninja-engine-test"};  // holds settings.json; outlives the engine
  engine::HeadlessHarness harness{{.frameTime = FRAME, .settingsFile = scratch.Path("settings.json")}};
  std::vector<std::string> errors;

 private:
  engine::ScopedLogSink sink_{[this](const engine::LogRecord& record) {
    if (record.level == engine::LogLevel::Error) errors.push_back(record.text);
  }};
};

}  // namespace test_support
