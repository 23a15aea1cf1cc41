#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class ComponentRegistry;

// Plays clips through the current audio device: one clip on its own voice (Play/Stop,
// looping when `loop` is set) and overlapping one-shots.
class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  bool playOnAwake = false;
  float volume = 1.0f;  // 0 to 1

  void Play();
  void Stop();
  void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
  bool IsPlaying() const;

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

  static void Register(ComponentRegistry& registry);
};

// Loads clips for the resource cache through the current device; a file that is missing or
// unreadable fails the load.
std::shared_ptr<AudioClip> LoadAudioClip(const std::string& path);

}  // namespace engine
