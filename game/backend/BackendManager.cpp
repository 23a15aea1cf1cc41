// BackendManager: construction, the cached state and what is derived from it.
#include "game/backend/BackendManager.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "game/backend/BackendFormulas.h"
#include "game/core/Constants.h"
#include "game/core/GameEvent.h"
#include "platform/events/EventBus.h"
#include "platform/localization/Localization.h"

namespace game {
namespace {

// A function-local static is built on first use, so the source can be set before any
// BackendManager exists and outlives each of them.
std::function<std::int32_t()>& SelectedStageSource() {
  static std::function<std::int32_t()> source;
  return source;
}

engine::Engine& CurrentEngine() {
  engine::Engine* engine = engine::Engine::CurrentOrNull();
  if (engine == nullptr) throw std::logic_error("BackendManager needs a running engine");
  return *engine;
}

// Saturates instead of wrapping: a balance of 3000000000 is cached as 2147483647, not as a
// negative number.
std::int32_t Clamp32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

// Sits outside the unnamed namespace and so has external linkage: other translation units that
// declare it reach the same connector.
BackendManager::RoomConnector& RoomConnectorSlot() {
  static BackendManager::RoomConnector connector;
  return connector;
}

void BackendManager::SetRoomConnector(RoomConnector connector) { RoomConnectorSlot() = std::move(connector); }
void BackendManager::SetSelectedStage(std::function<std::int32_t()> selected) {
  SelectedStageSource() = std::move(selected);
}

std::int32_t BackendManager::SelectedStage() {
  const auto& source = SelectedStageSource();
  // An empty std::function throws when called, hence the test before the call.
  return source ? source() : 1;
}

BackendManager::BackendManager() : BackendManager(Options{}) {}

// Members are initialized in their declaration order, which this code relies on: options_ is read
// by client_ and signIn_, and engine_ is copied into the post callback. That callback holds the
// engine pointer rather than this, so posting does not touch the manager.
BackendManager::BackendManager(Options options)
    : options_(std::move(options)),
      engine_(&CurrentEngine()),
      client_({.baseUrl = options_.serverUrl,
               .post = [engine = engine_](std::function<void()> work) { engine->Post(std::move(work)); },
               .deadlineSeconds = options_.deadlineSeconds}),
      signIn_(client_, options_.identityFile.empty() ? platform::signin::DeviceIdentity::DefaultFile()
                                                     : options_.identityFile) {}

BackendManager::~BackendManager() = default;

std::int32_t BackendManager::Level() const { return BackendFormulas::Level(EXP_); }

// Returns 0 until the stage has both an own record and a non-empty world list, so a cached own
// record alone is not reported.
float BackendManager::MyBest() const {
  const std::string name = BackendFormulas::StageStatistic(SelectedStage());
  auto mine = MyBests_.find(name);
  auto world = WorldBests_.find(name);
  if (mine == MyBests_.end() || world == WorldBests_.end() || world->second.empty()) return 0.0f;
  return mine->second.Record;
}

float BackendManager::WorldBest() const {
  auto world = WorldBests_.find(BackendFormulas::StageStatistic(SelectedStage()));
  if (world == WorldBests_.end() || world->second.empty()) return 0.0f;
  return world->second.front().Record;
}

// An inventory that has not loaded counts as owning "remove_ads", so no ads appear before
// ownership is known.
bool BackendManager::NoAd() const {
  return !UserInventory_ ||
         std::find(UserInventory_->begin(), UserInventory_->end(), "remove_ads") != UserInventory_->end();
}

std::int32_t BackendManager::Stage() const {
  if (!UserDic_) return 0;
  auto it = UserDic_->find("Stage");
  if (it == UserDic_->end()) return 0;
  std::int32_t stage = 0;
  const std::string& text = it->second;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), stage);
  // The whole text must be a number within 32 bits: "7" gives 7, while "7a", an empty string and
  // an overflowing value give 0, the same as a missing entry.
  return error == std::errc() && end == text.data() + text.size() ? stage : 0;
}

void BackendManager::SetStage(std::int32_t stage) {
  // SetProperty stores nothing while the user data is absent, so the map has to exist first or the
  // stage would be lost.
  if (!UserDic_) UserDic_.emplace();
  SetProperty("Stage", std::to_string(stage));
}

bool BackendManager::IsTester() const {
  if (!UserDic_) return false;
  auto it = UserDic_->find("IsTester");
  if (it == UserDic_->end()) return false;
  std::string text = it->second;
  // The parameter is unsigned char because std::tolower is undefined for negative values, which a
  // plain char can hold for non-ASCII bytes.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text == "true";
}

// Changes only the cached copy and sends nothing to the backend. The event goes out even when
// there is no map to write to.
void BackendManager::SetProperty(const std::string& key, const std::string& value) {
  if (UserDic_) (*UserDic_)[key] = value;
  platform::EventBus::Broadcast(GameEvent::USER_UPDATED);
}

// The value is stored before the broadcast so that listeners reading Gold() see the new balance.
// MobileAdManager also listens to this event and rechecks its ads on each balance change.
void BackendManager::SetGold(std::int64_t gold) {
  gold_ = Clamp32(gold);
  platform::EventBus::Broadcast(GameEvent::USER_UPDATED);
}

void BackendManager::SetSilver(std::int64_t silver) {
  silver_ = Clamp32(silver);
  platform::EventBus::Broadcast(GameEvent::USER_UPDATED);
}

// The table must not be empty: its first entry is the default and is in the result even when not
// owned. With table {a, b, c} and inventory {c, x, b}, x is dropped and a is appended, giving {c,
// b, a} before sorting. Repeated inventory ids stay repeated.
std::vector<std::string> BackendManager::OwnedList(const std::string_view* table, std::size_t size) const {
  const std::string first(table[0]);
  if (!UserInventory_) return {first};
  std::vector<std::string> owned;
  for (const std::string& id : *UserInventory_) {
    if (std::find(table, table + size, id) != table + size) owned.push_back(id);
  }
  if (owned.empty()) return {first};
  if (std::find(owned.begin(), owned.end(), first) == owned.end()) owned.push_back(first);
  // Sorts by the translated name, so the order can change with the language; equal names keep
  // their inventory order. The two early returns hold a single entry and need no sorting.
  std::stable_sort(owned.begin(), owned.end(), [](const std::string& a, const std::string& b) {
    return platform::Localization::Get(a) < platform::Localization::Get(b);
  });
  return owned;
}

std::vector<std::string> BackendManager::Characters() const {
  return OwnedList(Constants::Skins.data(), Constants::Skins.size());
}
std::vector<std::string> BackendManager::Weapons() const {
  return OwnedList(Constants::Weapons.data(), Constants::Weapons.size());
}
std::vector<std::string> BackendManager::Traps() const {
  return OwnedList(Constants::Traps.data(), Constants::Traps.size());
}

}  // namespace game
