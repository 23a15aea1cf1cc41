#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioSource;

// What plays sound. Each audio source has one voice (Play/Stop) and may start any number of
// overlapping one-shots. The silent device stands in when there is no sound hardware.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual void Play(const AudioSource& source, const AudioClip& clip, bool loop, float volume) = 0;
  virtual void PlayOneShot(const AudioSource& source, const AudioClip& clip, float volume) = 0;
  virtual void Stop(const AudioSource& source) = 0;
  virtual bool IsPlaying(const AudioSource& source) const = 0;
  virtual void SetVolume(const AudioSource& source, float volume) = 0;
  // Loads what the device needs for a clip at `path`; false when it cannot be read.
  virtual bool Load(AudioClip& clip) = 0;
  virtual const char* Name() const = 0;

  // The process's device; the silent one until a platform installs a real one.
  static AudioDevice& Current();
  static void Install(std::unique_ptr<AudioDevice> device);
};

// Plays nothing and remembers what it was asked to play, so tests and the headless runner
// can read it. A voice plays until stopped when looping, otherwise for the clip's length.
class SilentAudioDevice final : public AudioDevice {
 public:
  enum class Action { Play, PlayOneShot, Stop };
  struct Record {
    Action action;
    std::string source;  // name of the source's game object
    std::string clip;    // clip path; empty for Stop
    bool loop = false;
    std::int64_t frame = 0;
  };

  void Play(const AudioSource& source, const AudioClip& clip, bool loop, float volume) override;
  void PlayOneShot(const AudioSource& source, const AudioClip& clip, float volume) override;
  void Stop(const AudioSource& source) override;
  bool IsPlaying(const AudioSource& source) const override;
  void SetVolume(const AudioSource&, float) override {}
  bool Load(AudioClip& clip) override;
  const char* Name() const override { return "silent"; }

  const std::vector<Record>& Records() const { return records_; }
  void ClearRecords() { records_.clear(); }

 private:
  struct Voice {
    const AudioSource* source;
    double endsAt;  // real seconds; infinity for a loop
  };
  std::vector<Record> records_;
  std::vector<Voice> voices_;
};

}  // namespace engine
