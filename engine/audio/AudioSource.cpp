/*
 * Forwards a component's sound requests to the current audio device, passing the component itself
 * to identify its voice. The device is looked up on each call and no playing state is kept here,
 * so whether something sounds is the device's answer.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioDevice.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace engine {

void AudioSource::Play() {
  if (!clip) {
    Log::Debug("AudioSource '" + gameObject().Name() + "' has no clip to play");
    return;
  }
  AudioDevice::Current().Play(*this, *clip, loop, volume);
}

void AudioSource::Stop() { AudioDevice::Current().Stop(*this); }

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
  if (!oneShot) return;
  // The scale multiplies the source's own volume: 0.5 with a scale of 0.5 plays at 0.25.
  AudioDevice::Current().PlayOneShot(*this, *oneShot, volume * volumeScale);
}

bool AudioSource::IsPlaying() const { return AudioDevice::Current().IsPlaying(*this); }

void AudioSource::Awake() {
  // A clip assigned after Awake does not start by itself.
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  if (IsPlaying()) Stop();
}

void AudioSource::OnDestroy() {
  // A looping voice would otherwise sound on after its source is gone.
  if (IsPlaying()) Stop();
}

void AudioSource::Register(ComponentRegistry& registry) {
  registry.Register<AudioSource>("AudioSource", [](FieldList<AudioSource>& fields) {
    fields.Add("loop", &AudioSource::loop)
        .Add("playOnAwake", &AudioSource::playOnAwake)
        .Add("volume", &AudioSource::volume);
  });
}

std::shared_ptr<AudioClip> LoadAudioClip(const std::string& path) {
  auto clip = std::make_shared<AudioClip>();
  clip->path = path;
  if (!AudioDevice::Current().Load(*clip)) return nullptr;
  return clip;
}

}  // namespace engine
