#pragma once

#include <filesystem>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"

namespace engine {

// An engine without window or sound device, stepped with a fixed frame time, for tests
// and tools. It installs a fresh silent audio device so what was played can be read back.
class HeadlessHarness {
 public:
  static constexpr float DEFAULT_FRAME_TIME = 1.0f / 60.0f;  // seconds

  struct Options {
    float frameTime = DEFAULT_FRAME_TIME;
    std::filesystem::path settingsFile;  // empty: the data folder's settings file
  };

  HeadlessHarness();
  explicit HeadlessHarness(Options options);
  ~HeadlessHarness();

  Engine& GetEngine() { return *engine_; }
  SilentAudioDevice& Audio() { return *audio_; }
  float FrameTime() const { return options_.frameTime; }

  void Step(int frames = 1);
  // Steps whole frames until at least `seconds` of real time have passed.
  void StepSeconds(float seconds);

 private:
  Options options_;
  std::unique_ptr<Engine> engine_;
  SilentAudioDevice* audio_ = nullptr;
};

}  // namespace engine
