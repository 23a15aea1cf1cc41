#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/base/Vector.h"
#include "engine/core/Ref.h"
#include "game/core/ManagerStatus.h"

namespace engine {
class AudioSource;
class SettingsStore;
}  // namespace engine

namespace game {

// The device's settings (sound switches, control layout, chosen items, tutorial flag, daily
// reward counter), kept in the engine's persistent store, and the player of background
// music and the four sound effects. Every setter writes through and flushes at once.
class SettingManager : public IGameManager {
 public:
  // Index into Managers::BGM.
  enum class MusicSort : std::int32_t { Main = 0, Peace = 1, Dark = 2, Speed = 3 };

  // Control layout defaults, in the on-screen controls' UI units (local positions).
  static constexpr float INITIAL_DIRECTIONAL_POSITION_X = -315.0f, INITIAL_DIRECTIONAL_POSITION_Y = 0.0f;
  static constexpr float INITIAL_DIRECTIONAL_SIZE = 630.0f;
  static constexpr float INITIAL_SLIDE_POSITION_X = 365.0f, INITIAL_SLIDE_POSITION_Y = 175.0f;
  static constexpr float INITIAL_JUMP_POSITION_X = 190.0f, INITIAL_JUMP_POSITION_Y = -175.0f;
  static constexpr float INITIAL_WEAPON_POSITION_X = 530.0f, INITIAL_WEAPON_POSITION_Y = -175.0f;
  static constexpr float INITIAL_BUTTON_SIZE = 300.0f;
  static constexpr float INITIAL_CHAT_X = 610.0f, INITIAL_CHAT_Y = 120.0f;
  static constexpr float INITIAL_CHAT_SIZE = 130.0f;
  static constexpr float INITIAL_ALPHA = 0.8f;

  // Keys of the persistent store.
  static constexpr std::string_view MUSIC = "music", SOUND = "sound", JOYSTICK = "joystick";
  static constexpr std::string_view DIRECTIONAL_X = "directional_x", DIRECTIONAL_Y = "directional_y",
                                    DIRECTIONAL_SIZE = "directional_size";
  static constexpr std::string_view SLIDE_X = "slide_x", SLIDE_Y = "slide_y", SLIDE_SIZE = "slide_size";
  static constexpr std::string_view JUMP_X = "jump_x", JUMP_Y = "jump_y", JUMP_SIZE = "jump_size";
  static constexpr std::string_view WEAPON_X = "weapon_x", WEAPON_Y = "weapon_y", WEAPON_SIZE = "weapon_size";
  static constexpr std::string_view CHAT_X = "chat_x", CHAT_Y = "chat_y", CHAT_SIZE = "chat_size";
  static constexpr std::string_view TUTORIAL = "tutorial", SKIN = "skin", WEAPON = "weapon", CHAKRA = "chakra",
                                    TRAP = "trap", LAST_LOGIN = "last_login", REWARD = "reward";
  static constexpr std::string_view ALPHA_KEY = "alpha";
  // The custom id of the last successful custom-id sign-in (read and written by the main
  // screen and the backend manager).
  static constexpr std::string_view TESTER_ID_KEY = "TesterId";

  using DateTime = std::chrono::system_clock::time_point;

  ManagerStatus status() const override { return status_; }
  void Startup() override;

  // Audio sources and clips taken from the bootstrap at start-up.
  engine::Ref<engine::AudioSource> Music;
  engine::Ref<engine::AudioSource> Sound;
  std::shared_ptr<engine::AudioClip> Attack, Jump, Slide, Clicked;
  std::optional<MusicSort> currentMusic;  // the track last started; empty when none plays
  bool IsSkinRewarded = false;            // memory only: a first clear just granted a skin
  std::int32_t Tab = 0;                   // memory only: read by the new-skin marker

  // Starts `sort` unless music is off or it is already the current track.
  void PlayMusic(std::optional<MusicSort> sort);
  // "Attack", "Jump", "Slide" or "Click", once, over whatever plays; other names play nothing.
  void PlaySound(std::string_view name);
  void OpenURL(std::string_view url);
  // Puts every control position and size back to the layout defaults (alpha and the
  // joystick choice stay).
  void ResetKeys();

  bool MusicOn() const;
  void SetMusicOn(bool on);
  bool SoundOn() const;
  void SetSoundOn(bool on);
  bool JoyStick() const;
  void SetJoyStick(bool on);

  engine::Vec3 DirectionalPosition() const;
  void SetDirectionalPosition(engine::Vec3 position);
  float DirectionalSize() const;
  void SetDirectionalSize(float size);
  engine::Vec3 SlidePosition() const;
  void SetSlidePosition(engine::Vec3 position);
  float SlideSize() const;
  void SetSlideSize(float size);
  engine::Vec3 JumpPosition() const;
  void SetJumpPosition(engine::Vec3 position);
  float JumpSize() const;
  void SetJumpSize(float size);
  engine::Vec3 WeaponPosition() const;
  void SetWeaponPosition(engine::Vec3 position);
  float WeaponSize() const;
  void SetWeaponSize(float size);
  engine::Vec3 ChatPosition() const;
  void SetChatPosition(engine::Vec3 position);
  float ChatSize() const;
  void SetChatSize(float size);
  float Alpha() const;
  void SetAlpha(float alpha);

  bool IsTutorial() const;
  void SetIsTutorial(bool done);
  // Skin, weapon and trap read back as the default item when the stored one is not owned.
  std::string Skin() const;
  void SetSkin(std::string_view skin);
  std::string Weapon() const;
  void SetWeapon(std::string_view weapon);
  std::string Chakra() const;
  void SetChakra(std::string_view chakra);
  std::string Trap() const;
  void SetTrap(std::string_view trap);

  DateTime LastLoginDate() const;
  void SetLastLoginDate(DateTime date);
  std::int32_t Reward() const;
  void SetReward(std::int32_t count);

 private:
  static engine::SettingsStore& Store();
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  engine::Vec3 ReadPosition(std::string_view xKey, std::string_view yKey, float x, float y) const;
  void WritePosition(std::string_view xKey, std::string_view yKey, engine::Vec3 position);
  void ResetDailyCounters();

  ManagerStatus status_ = ManagerStatus::Shutdown;
};

}  // namespace game
