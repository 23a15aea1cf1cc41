#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioDevice.h"

namespace engine {

// Sound through SDL2_mixer. Short clips are decoded into memory and each play takes a mixer
// channel, so one-shots overlap freely; a clip of more than a megabyte on disk (music) is
// streamed from its file instead, one at a time (starting another streamed clip takes over
// the stream). A clip's resource path names a file under the asset folder without its
// extension: .ogg, .wav, .flac and .mp3 are tried in that order.
class SdlMixerAudioDevice final : public AudioDevice {
 public:
  static constexpr int CHANNELS = 32;
  static constexpr long STREAM_FROM_BYTES = 1L << 20;

  // Opens the default sound output; null, with `error` set, when there is none (the game
  // then keeps the silent device).
  static std::unique_ptr<SdlMixerAudioDevice> Open(std::string* error);
  ~SdlMixerAudioDevice() override;

  void Play(const AudioSource& source, const AudioClip& clip, bool loop, float volume) override;
  void PlayOneShot(const AudioSource& source, const AudioClip& clip, float volume) override;
  void Stop(const AudioSource& source) override;
  bool IsPlaying(const AudioSource& source) const override;
  void SetVolume(const AudioSource& source, float volume) override;
  bool Load(AudioClip& clip) override;
  const char* Name() const override { return "sdl_mixer"; }

  // Mixer channels sounding now (one-shots and voices), streamed music not counted.
  int ChannelsPlaying() const;

 private:
  SdlMixerAudioDevice() = default;
  struct Voice {
    int channel = -1;  // -1 for the stream
    unsigned generation = 0;
  };
  bool Sounding(const Voice& voice) const;

  std::unordered_map<const AudioSource*, Voice> voices_;
};

}  // namespace engine
