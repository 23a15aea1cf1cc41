/*
 * Keeps the process's one audio device and implements the silent one. Silent playback is pure
 * bookkeeping: a voice holds an end time that is compared with the engine's clock, and requests
 * are appended to a list of records. Nothing ticks, so a finished voice stays in the list until
 * its source plays or stops again.
 */
#include "engine/audio/AudioDevice.h"

#include <algorithm>
#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {
std::unique_ptr<AudioDevice>& Installed() {
  static std::unique_ptr<AudioDevice> device = std::make_unique<SilentAudioDevice>();
  return device;
}

// Without an engine the time stays at 0, so a voice with a positive length then plays until it is
// stopped.
double Now() {
  Engine* engine = Engine::CurrentOrNull();
  return engine != nullptr ? engine->GetClock().unscaledTime : 0.0;
}

std::int64_t Frame() {
  Engine* engine = Engine::CurrentOrNull();
  return engine != nullptr ? engine->GetClock().frameCount : 0;
}
}  // namespace

AudioDevice& AudioDevice::Current() { return *Installed(); }

void AudioDevice::Install(std::unique_ptr<AudioDevice> device) {
  Installed() = device ? std::move(device) : std::make_unique<SilentAudioDevice>();
}

void SilentAudioDevice::Play(const AudioSource& source, const AudioClip& clip, bool loop, float) {
  Stop(source);
  records_.back().action = Action::Play;  // Stop() recorded a line; turn it into the Play line
  records_.back().clip = clip.path;
  records_.back().loop = loop;
  // A 1.5 s clip started at 10.0 ends at 11.5; a clip of length 0 ends at the current time and so
  // never counts as playing.
  const double end = loop ? std::numeric_limits<double>::infinity() : Now() + clip.length;
  voices_.push_back({&source, end});
}

void SilentAudioDevice::PlayOneShot(const AudioSource& source, const AudioClip& clip, float) {
  records_.push_back({Action::PlayOneShot, source.gameObject().Name(), clip.path, false, Frame()});
}

void SilentAudioDevice::Stop(const AudioSource& source) {
  std::erase_if(voices_, [&](const Voice& v) { return v.source == &source; });
  records_.push_back({Action::Stop, source.gameObject().Name(), {}, false, Frame()});
}

bool SilentAudioDevice::IsPlaying(const AudioSource& source) const {
  const double now = Now();
  return std::any_of(voices_.begin(), voices_.end(),
                     [&](const Voice& v) { return v.source == &source && now < v.endsAt; });
}

bool SilentAudioDevice::Load(AudioClip&) { return true; }

}  // namespace engine
