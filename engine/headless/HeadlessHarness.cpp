/*
 * Brings up an engine around a silent audio device, drives it in fixed steps and takes both down
 * again in reverse order.
 */
#include "engine/headless/HeadlessHarness.h"

#include <cmath>

namespace engine {

HeadlessHarness::HeadlessHarness() : HeadlessHarness(Options{}) {}

HeadlessHarness::HeadlessHarness(Options options) : options_(std::move(options)) {
  auto audio = std::make_unique<SilentAudioDevice>();
  audio_ = audio.get();
  AudioDevice::Install(std::move(audio));
  EngineOptions engineOptions;
  engineOptions.headless = true;
  engineOptions.settingsFile = options_.settingsFile;
  engine_ = std::make_unique<Engine>(engineOptions);
}

HeadlessHarness::~HeadlessHarness() {
  // The engine goes first, so its teardown still runs with the device installed.
  engine_.reset();
  AudioDevice::Install(nullptr);
}

void HeadlessHarness::Step(int frames) {
  for (int i = 0; i < frames; ++i) engine_->RunFrame(options_.frameTime);
}

void HeadlessHarness::StepSeconds(float seconds) {
  // 0.5 s at 1/60 s per frame is 30 frames; subtracting 1e-4 keeps a float result such as
  // 30.000002 from rounding up to 31.
  Step(static_cast<int>(std::ceil(seconds / options_.frameTime - 1e-4f)));
}

}  // namespace engine
