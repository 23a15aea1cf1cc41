/*
 * Reads and writes the player's settings through the engine's store, and plays music and sound
 * effects as the switches kept there allow. Getters go to the store on every call and supply the
 * default for an absent key; setters write and save at once. Startup needs the bootstrap alive,
 * because it borrows the audio sources and clips from it. Skin, weapon and trap are also checked
 * against the backend's owned lists when read.
 */
#include "game/core/SettingManager.h"

#include <algorithm>
#include <ctime>
#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/base/UrlOpener.h"
#include "engine/base/WallClock.h"
#include "engine/core/Engine.h"
#include "engine/settings/SettingsStore.h"
#include "game/core/Constants.h"
#include "game/core/IBackendManager.h"
#include "game/core/Managers.h"

namespace game {
namespace {

using Clock = std::chrono::system_clock;

// The owned list of a kind; without a backend manager only the default item is owned.
template <class Table>
std::vector<std::string> OwnedOrDefault(std::vector<std::string> (IBackendManager::*owned)() const,
                                        const Table& table) {
  // `owned` points to one of the backend's list getters, so one template serves characters,
  // weapons and traps. The fallback takes the first entry, so `table` must not be empty.
  Managers* managers = Managers::Instance();
  if (managers != nullptr && managers->Backend) return ((*managers->Backend).*owned)();
  return {std::string(table[0])};
}

// Checks ownership on read and leaves the store untouched: a stored item missing from the list
// reads as the first table entry for now, and reads as itself again once the list contains it.
template <class Table>
std::string Validated(std::string stored, std::vector<std::string> (IBackendManager::*owned)() const,
                      const Table& table) {
  const std::vector<std::string> list = OwnedOrDefault(owned, table);
  if (std::find(list.begin(), list.end(), stored) != list.end()) return stored;
  return std::string(table[0]);
}

// Calendar date in local time; nullopt when the value is outside what the C library handles.
std::optional<std::tuple<int, int, int>> LocalDate(Clock::time_point when) {
  const std::time_t seconds = Clock::to_time_t(when);
  std::tm local{};
  if (localtime_r(&seconds, &local) == nullptr) return std::nullopt;
  return std::tuple{local.tm_year, local.tm_mon, local.tm_mday};
}

Clock::time_point LocalMidnight(Clock::time_point when) {
  const std::time_t seconds = Clock::to_time_t(when);
  std::tm local{};
  localtime_r(&seconds, &local);
  local.tm_hour = 0;
  local.tm_min = 0;
  local.tm_sec = 0;
  // A negative flag makes mktime work out whether daylight saving applies at midnight; keeping the
  // flag of `when` could shift the result by an hour on a changeover day.
  local.tm_isdst = -1;
  return Clock::from_time_t(std::mktime(&local));
}

}  // namespace

engine::SettingsStore& SettingManager::Store() { return engine::Engine::Current().Settings(); }

void SettingManager::SetInt(std::string_view key, int value) {
  Store().SetInt(key, value);
  Store().Save();
}
void SettingManager::SetFloat(std::string_view key, float value) {
  Store().SetFloat(key, value);
  Store().Save();
}
void SettingManager::SetString(std::string_view key, std::string_view value) {
  Store().SetString(key, value);
  Store().Save();
}

// Takes the audio from the bootstrap, then runs the daily reset. Started is reported even when a
// source is missing, so lacking audio is logged but does not hold up whatever waits for this
// service.
void SettingManager::Startup() {
  Managers* managers = Managers::Instance();
  if (managers != nullptr) {
    engine::Transform& root = managers->transform();
    if (engine::Transform* music = root.Find("MusicSource"))
      Music = music->gameObject().GetComponent<engine::AudioSource>();
    if (engine::Transform* sound = root.Find("SoundSource"))
      Sound = sound->gameObject().GetComponent<engine::AudioSource>();
    Attack = managers->Attack;
    Jump = managers->Jump;
    Slide = managers->Slide;
    Clicked = managers->Click;
  }
  if (!Music || !Sound) engine::Log::Error("SettingManager: the bootstrap lacks its MusicSource or SoundSource");
  status_ = ManagerStatus::Started;
  ResetDailyCounters();
}

// Compares calendar days, not elapsed time: a last login at 23:50 and a start at 00:10 fall on
// different days and clear the reward count, while two starts on one day keep it. A last date that
// cannot be converted also counts as another day.
void SettingManager::ResetDailyCounters() {
  const Clock::time_point now = engine::WallClock::Now();
  const auto today = LocalDate(now);
  const auto last = LocalDate(LastLoginDate());
  if (last && today && *last == *today) return;
  SetLastLoginDate(LocalMidnight(now));
  SetReward(0);
}

// The music switch is tested first, so while it is off a request changes nothing, not even
// `currentMusic`. Asking for the current track returns early and lets it play on without a
// restart.
void SettingManager::PlayMusic(std::optional<MusicSort> sort) {
  if (!MusicOn()) return;
  if (sort == currentMusic) return;
  currentMusic = sort;
  if (!sort) {  // no track: nothing may go on playing unnoticed
    if (Music) Music->Stop();
    return;
  }
  Managers* managers = Managers::Instance();
  // A negative enum value would turn into a huge index here, so the single upper bound check
  // covers both ends.
  const auto index = static_cast<std::size_t>(*sort);
  if (managers == nullptr || index >= managers->BGM.size() || !Music) {
    engine::Log::Error("PlayMusic: no music source or track " + std::to_string(index));
    return;
  }
  Music->clip = managers->BGM[index];
  Music->Play();
}

// The switch is read on every call, so a change applies from the next sound. An unknown name
// leaves `clip` null and ends quietly, as does a clip the bootstrap did not supply.
void SettingManager::PlaySound(std::string_view name) {
  if (!SoundOn()) return;
  std::shared_ptr<engine::AudioClip> clip;
  if (name == "Attack")
    clip = Attack;
  else if (name == "Jump")
    clip = Jump;
  else if (name == "Slide")
    clip = Slide;
  else if (name == "Click")
    clip = Clicked;
  if (!clip || !Sound) return;
  Sound->PlayOneShot(clip);
}

void SettingManager::OpenURL(std::string_view url) {
  engine::Log::Debug("OpenURL: " + std::string(url));
  engine::OpenUrl(url);
}

// Goes through the public setters, so each control's position and size is saved as it is set.
// Slide, jump and weapon share one default size.
void SettingManager::ResetKeys() {
  SetDirectionalPosition({INITIAL_DIRECTIONAL_POSITION_X, INITIAL_DIRECTIONAL_POSITION_Y, 0.0f});
  SetDirectionalSize(INITIAL_DIRECTIONAL_SIZE);
  SetSlidePosition({INITIAL_SLIDE_POSITION_X, INITIAL_SLIDE_POSITION_Y, 0.0f});
  SetSlideSize(INITIAL_BUTTON_SIZE);
  SetJumpPosition({INITIAL_JUMP_POSITION_X, INITIAL_JUMP_POSITION_Y, 0.0f});
  SetJumpSize(INITIAL_BUTTON_SIZE);
  SetWeaponPosition({INITIAL_WEAPON_POSITION_X, INITIAL_WEAPON_POSITION_Y, 0.0f});
  SetWeaponSize(INITIAL_BUTTON_SIZE);
  SetChatPosition({INITIAL_CHAT_X, INITIAL_CHAT_Y, 0.0f});
  SetChatSize(INITIAL_CHAT_SIZE);
}

// An absent key reads as on; a stored value other than 1 reads as off.
bool SettingManager::MusicOn() const { return Store().GetInt(MUSIC, 1) == 1; }

// The switch is stored first because PlayMusic consults it. Turning music off clears
// `currentMusic`; otherwise a later request for the same track would be taken as already playing
// and stay silent. Turning it on again therefore starts Main.
void SettingManager::SetMusicOn(bool on) {
  SetInt(MUSIC, on ? 1 : 0);
  if (!on) {
    currentMusic.reset();
    if (Music) Music->Stop();
    return;
  }
  PlayMusic(currentMusic ? currentMusic : std::optional<MusicSort>(MusicSort::Main));
}

bool SettingManager::SoundOn() const { return Store().GetInt(SOUND, 1) == 1; }
void SettingManager::SetSoundOn(bool on) { SetInt(SOUND, on ? 1 : 0); }
bool SettingManager::JoyStick() const { return Store().GetInt(JOYSTICK, 1) == 1; }
void SettingManager::SetJoyStick(bool on) { SetInt(JOYSTICK, on ? 1 : 0); }

// z is not stored and reads as 0. x and y fall back separately, so one missing key does not
// discard the other.
engine::Vec3 SettingManager::ReadPosition(std::string_view xKey, std::string_view yKey, float x, float y) const {
  return {Store().GetFloat(xKey, x), Store().GetFloat(yKey, y), 0.0f};
}

void SettingManager::WritePosition(std::string_view xKey, std::string_view yKey, engine::Vec3 position) {
  Store().SetFloat(xKey, position.x);
  Store().SetFloat(yKey, position.y);
  Store().Save();
}

engine::Vec3 SettingManager::DirectionalPosition() const {
  return ReadPosition(DIRECTIONAL_X, DIRECTIONAL_Y, INITIAL_DIRECTIONAL_POSITION_X, INITIAL_DIRECTIONAL_POSITION_Y);
}
void SettingManager::SetDirectionalPosition(engine::Vec3 p) { WritePosition(DIRECTIONAL_X, DIRECTIONAL_Y, p); }
float SettingManager::DirectionalSize() const { return Store().GetFloat(DIRECTIONAL_SIZE, INITIAL_DIRECTIONAL_SIZE); }
void SettingManager::SetDirectionalSize(float size) { SetFloat(DIRECTIONAL_SIZE, size); }

engine::Vec3 SettingManager::SlidePosition() const {
  return ReadPosition(SLIDE_X, SLIDE_Y, INITIAL_SLIDE_POSITION_X, INITIAL_SLIDE_POSITION_Y);
}
void SettingManager::SetSlidePosition(engine::Vec3 p) { WritePosition(SLIDE_X, SLIDE_Y, p); }
float SettingManager::SlideSize() const { return Store().GetFloat(SLIDE_SIZE, INITIAL_BUTTON_SIZE); }
void SettingManager::SetSlideSize(float size) { SetFloat(SLIDE_SIZE, size); }

engine::Vec3 SettingManager::JumpPosition() const {
  return ReadPosition(JUMP_X, JUMP_Y, INITIAL_JUMP_POSITION_X, INITIAL_JUMP_POSITION_Y);
}
void SettingManager::SetJumpPosition(engine::Vec3 p) { WritePosition(JUMP_X, JUMP_Y, p); }
float SettingManager::JumpSize() const { return Store().GetFloat(JUMP_SIZE, INITIAL_BUTTON_SIZE); }
void SettingManager::SetJumpSize(float size) { SetFloat(JUMP_SIZE, size); }

engine::Vec3 SettingManager::WeaponPosition() const {
  return ReadPosition(WEAPON_X, WEAPON_Y, INITIAL_WEAPON_POSITION_X, INITIAL_WEAPON_POSITION_Y);
}
void SettingManager::SetWeaponPosition(engine::Vec3 p) { WritePosition(WEAPON_X, WEAPON_Y, p); }
float SettingManager::WeaponSize() const { return Store().GetFloat(WEAPON_SIZE, INITIAL_BUTTON_SIZE); }
void SettingManager::SetWeaponSize(float size) { SetFloat(WEAPON_SIZE, size); }

engine::Vec3 SettingManager::ChatPosition() const {
  return ReadPosition(CHAT_X, CHAT_Y, INITIAL_CHAT_X, INITIAL_CHAT_Y);
}
void SettingManager::SetChatPosition(engine::Vec3 p) { WritePosition(CHAT_X, CHAT_Y, p); }
float SettingManager::ChatSize() const { return Store().GetFloat(CHAT_SIZE, INITIAL_CHAT_SIZE); }
void SettingManager::SetChatSize(float size) { SetFloat(CHAT_SIZE, size); }

float SettingManager::Alpha() const { return Store().GetFloat(ALPHA_KEY, INITIAL_ALPHA); }
void SettingManager::SetAlpha(float alpha) { SetFloat(ALPHA_KEY, alpha); }

bool SettingManager::IsTutorial() const { return Store().GetInt(TUTORIAL, 0) == 1; }
void SettingManager::SetIsTutorial(bool done) { SetInt(TUTORIAL, done ? 1 : 0); }

std::string SettingManager::Skin() const {
  return Validated(Store().GetString(SKIN, Constants::Skins[0]), &IBackendManager::Characters, Constants::Skins);
}
void SettingManager::SetSkin(std::string_view skin) { SetString(SKIN, skin); }
std::string SettingManager::Weapon() const {
  return Validated(Store().GetString(WEAPON, Constants::Weapons[0]), &IBackendManager::Weapons, Constants::Weapons);
}
void SettingManager::SetWeapon(std::string_view weapon) { SetString(WEAPON, weapon); }
// Returned as stored, without the ownership check that skin, weapon and trap go through.
std::string SettingManager::Chakra() const { return Store().GetString(CHAKRA, Constants::Chakras[0]); }
void SettingManager::SetChakra(std::string_view chakra) { SetString(CHAKRA, chakra); }
std::string SettingManager::Trap() const {
  return Validated(Store().GetString(TRAP, Constants::Traps[0]), &IBackendManager::Traps, Constants::Traps);
}
void SettingManager::SetTrap(std::string_view trap) { SetString(TRAP, trap); }

// Stored as the decimal text of seconds since 1970 (UTC); absent or unreadable text reads as
// the earliest representable date.
SettingManager::DateTime SettingManager::LastLoginDate() const {
  const std::string text = Store().GetString(LAST_LOGIN, "");
  try {
    std::size_t used = 0;
    const long long seconds = std::stoll(text, &used);
    // Beyond a few hundred years the value does not fit the clock's nanoseconds.
    constexpr long long LIMIT = 9'000'000'000LL;
    // Text with trailing characters, such as "12abc", converts only in part and is refused, `used`
    // being 2 and not 5. The limit keeps the conversion to nanoseconds within 64 bits: 9e9 seconds
    // make 9e18, below the maximum of about 9.22e18.
    if (used == text.size() && seconds > -LIMIT && seconds < LIMIT) return DateTime(std::chrono::seconds(seconds));
  } catch (const std::exception&) {
  }
  // Reached both for text stoll cannot convert and for refused values. The minimum lies on another
  // day than today, so the daily reset runs.
  return DateTime::min();
}

void SettingManager::SetLastLoginDate(DateTime date) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(date.time_since_epoch()).count();
  SetString(LAST_LOGIN, std::to_string(seconds));
}

std::int32_t SettingManager::Reward() const { return Store().GetInt(REWARD, 0); }
void SettingManager::SetReward(std::int32_t count) { SetInt(REWARD, count); }

}  // namespace game
