/*
 * Finds, decodes and plays sound files through SDL_mixer. Loading leaves a clip holding either a
 * decoded chunk, played on a mixer channel, or a stream handle, played on the single music stream.
 * Each source's voice records its channel and that channel's generation, a counter the mixer
 * callbacks raise when a sound ends. Stopping, volume changes and playing queries compare the two
 * first, so a source whose sound is over cannot touch a later sound on the same channel.
 */
#include "engine/audio/SdlMixerAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <filesystem>
#include <system_error>

#include "engine/audio/AudioSource.h"
#include "engine/base/AssetDirectory.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {

// Bumped by the mixer's thread whenever a channel (or the stream) stops, so a voice can
// tell whether its channel still plays its own sound and not a later one.
std::array<std::atomic<unsigned>, SdlMixerAudioDevice::CHANNELS> channelGenerations{};
std::atomic<unsigned> streamGeneration{0};

// Runs for halted channels as well as for those that end by themselves. It only counts, because
// SDL_mixer must not be called from inside its own callbacks.
void ChannelFinished(int channel) {
  if (channel >= 0 && channel < SdlMixerAudioDevice::CHANNELS) ++channelGenerations[static_cast<std::size_t>(channel)];
}
void StreamFinished() { ++streamGeneration; }

// The decoded form of a clip the device keeps in AudioClip::deviceData.
struct MixerClip {
  // A successful Load sets exactly one of the two, and the playing methods choose their path by
  // which one it is.
  Mix_Chunk* chunk = nullptr;
  Mix_Music* music = nullptr;
  ~MixerClip() {
    if (chunk != nullptr) Mix_FreeChunk(chunk);
    if (music != nullptr) Mix_FreeMusic(music);
  }
};

const MixerClip* Decoded(const AudioClip& clip) { return static_cast<const MixerClip*>(clip.deviceData.get()); }

std::filesystem::path FindFile(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ignored;
  const fs::path given(path);
  const fs::path base = given.is_absolute() ? given : AssetDirectory() / given;
  // A name with an extension is taken as it stands if that file exists. Otherwise the extensions
  // below are appended, not substituted, so "hit.v2" is looked up as "hit.v2.ogg" first.
  if (given.has_extension() && fs::is_regular_file(base, ignored)) return base;
  for (const char* extension : {".ogg", ".wav", ".flac", ".mp3"}) {
    fs::path candidate = base;
    candidate += extension;
    if (fs::is_regular_file(candidate, ignored)) return candidate;
  }
  return {};
}

// Adding 0.5 rounds to the nearest step of the mixer's 0 to 128 range: 0.7 gives 89.6 and so 90.
// Volumes outside 0 to 1 are clamped.
int MixerVolume(float volume) { return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }

}  // namespace

std::unique_ptr<SdlMixerAudioDevice> SdlMixerAudioDevice::Open(std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error != nullptr) *error = std::string("no sound system: ") + SDL_GetError();
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG | MIX_INIT_FLAC | MIX_INIT_MP3);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    if (error != nullptr) *error = std::string("no sound output: ") + Mix_GetError();
    // A failed open undoes the two initialisations above, so nothing is left running when null is
    // returned.
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(CHANNELS);
  Mix_ChannelFinished(ChannelFinished);
  Mix_HookMusicFinished(StreamFinished);
  return std::unique_ptr<SdlMixerAudioDevice>(new SdlMixerAudioDevice());
}

SdlMixerAudioDevice::~SdlMixerAudioDevice() {
  // Sounds are halted first, then the callbacks are removed, and only then is the output closed.
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  Mix_ChannelFinished(nullptr);
  Mix_HookMusicFinished(nullptr);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixerAudioDevice::Load(AudioClip& clip) {
  const std::filesystem::path file = FindFile(clip.path);
  if (file.empty()) {
    Log::Error("Audio: no sound file for '" + clip.path + "' (tried .ogg, .wav, .flac, .mp3)");
    return false;
  }
  auto decoded = std::make_shared<MixerClip>();
  std::error_code ignored;
  const auto bytes = std::filesystem::file_size(file, ignored);
  // A file of exactly STREAM_FROM_BYTES is still decoded into memory. If the size cannot be read,
  // the error value becomes -1 here, so the file is tried as a chunk.
  if (static_cast<long>(bytes) > STREAM_FROM_BYTES) {
    decoded->music = Mix_LoadMUS(file.string().c_str());
    if (decoded->music == nullptr) {
      Log::Error("Audio: " + file.string() + " cannot be read: " + Mix_GetError());
      return false;
    }
    // The duration is negative when SDL_mixer cannot tell it; the clip then gets length 0.
    const double seconds = Mix_MusicDuration(decoded->music);
    clip.length = seconds > 0.0 ? static_cast<float>(seconds) : 0.0f;
  } else {
    decoded->chunk = Mix_LoadWAV(file.string().c_str());
    if (decoded->chunk == nullptr) {
      Log::Error("Audio: " + file.string() + " cannot be read: " + Mix_GetError());
      return false;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // Mix_LoadWAV converts the sound to the output's format, so the length follows from the opened
    // device's figures and not the file's. At 44100 Hz, 16-bit stereo, a frame is 4 bytes and
    // 176400 bytes last one second.
    Mix_QuerySpec(&frequency, &format, &channels);
    const int bytesPerFrame = channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
    clip.length = frequency > 0 && bytesPerFrame > 0
                      ? static_cast<float>(decoded->chunk->alen) / static_cast<float>(frequency * bytesPerFrame)
                      : 0.0f;
  }
  clip.deviceData = decoded;
  return true;
}

// Say a voice holds channel 3 at generation 7. When its sound ends the counter becomes 8, and even
// if a one-shot then makes channel 3 busy again, the voice no longer counts as sounding.
bool SdlMixerAudioDevice::Sounding(const Voice& voice) const {
  if (voice.channel < 0) return voice.generation == streamGeneration.load() && Mix_PlayingMusic() != 0;
  return voice.generation == channelGenerations[static_cast<std::size_t>(voice.channel)].load() &&
         Mix_Playing(voice.channel) != 0;
}

void SdlMixerAudioDevice::Play(const AudioSource& source, const AudioClip& clip, bool loop, float volume) {
  // A source has one voice, so its earlier sound ends even if the new one then fails to start.
  Stop(source);
  const MixerClip* decoded = Decoded(clip);
  if (decoded == nullptr) return;
  if (decoded->music != nullptr) {
    // The stream is shared: whoever had it loses it.
    for (auto it = voices_.begin(); it != voices_.end();)
      it = it->second.channel < 0 ? voices_.erase(it) : std::next(it);
    Mix_HaltMusic();
    // Read after the halt, which raises the counter if a stream was playing, and before the start,
    // so a stream that ends at once already counts as finished.
    const unsigned generation = streamGeneration.load();
    if (Mix_PlayMusic(decoded->music, loop ? -1 : 1) != 0) {
      Log::Error("Audio: '" + clip.path + "' does not play: " + Mix_GetError());
      return;
    }
    Mix_VolumeMusic(MixerVolume(volume));
    voices_[&source] = {-1, generation};
    return;
  }
  // The last argument counts repeats here, so 0 plays once, whereas Mix_PlayMusic takes the number
  // of plays.
  const int channel = Mix_PlayChannel(-1, decoded->chunk, loop ? -1 : 0);
  if (channel < 0) {
    Log::Debug("Audio: every channel is busy; '" + clip.path + "' is skipped");
    return;
  }
  Mix_Volume(channel, MixerVolume(volume));
  voices_[&source] = {channel, channelGenerations[static_cast<std::size_t>(channel)].load()};
}

// One-shots are not entered in voices_, so Stop, SetVolume and IsPlaying do not reach them, and
// their volume is fixed at the start.
void SdlMixerAudioDevice::PlayOneShot(const AudioSource&, const AudioClip& clip, float volume) {
  const MixerClip* decoded = Decoded(clip);
  if (decoded == nullptr) return;
  Mix_Chunk* chunk = decoded->chunk;
  if (chunk == nullptr) {
    Log::Debug("Audio: '" + clip.path + "' is streamed and cannot overlap as a one-shot");
    return;
  }
  const int channel = Mix_PlayChannel(-1, chunk, 0);
  if (channel < 0) {
    Log::Debug("Audio: every channel is busy; '" + clip.path + "' is skipped");
    return;
  }
  Mix_Volume(channel, MixerVolume(volume));
}

void SdlMixerAudioDevice::Stop(const AudioSource& source) {
  auto it = voices_.find(&source);
  if (it == voices_.end()) return;
  const Voice voice = it->second;
  voices_.erase(it);
  // The entry is dropped either way, but a channel that has passed to another sound must not be
  // halted.
  if (!Sounding(voice)) return;
  if (voice.channel < 0) {
    Mix_HaltMusic();
  } else {
    Mix_HaltChannel(voice.channel);
  }
}

bool SdlMixerAudioDevice::IsPlaying(const AudioSource& source) const {
  auto it = voices_.find(&source);
  return it != voices_.end() && Sounding(it->second);
}

void SdlMixerAudioDevice::SetVolume(const AudioSource& source, float volume) {
  auto it = voices_.find(&source);
  if (it == voices_.end() || !Sounding(it->second)) return;
  if (it->second.channel < 0) {
    Mix_VolumeMusic(MixerVolume(volume));
  } else {
    Mix_Volume(it->second.channel, MixerVolume(volume));
  }
}

int SdlMixerAudioDevice::ChannelsPlaying() const { return Mix_Playing(-1); }

}  // namespace engine
