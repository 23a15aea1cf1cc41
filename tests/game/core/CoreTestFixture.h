#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/base/UrlOpener.h"
#include "engine/base/WallClock.h"
#include "engine/core/Engine.h"
#include "engine/headless/HeadlessHarness.h"
#include "engine/physics/Layers.h"
#include "game/core/CoreContent.h"
#include "game/core/IAdManager.h"
#include "game/core/IBackendManager.h"
#include "game/core/Managers.h"
#include "game/core/SettingManager.h"
#include "tests/game/core/NullManagers.h"
#include "tests/support/ScratchFolder.h"

namespace engine {
// GoogleTest finds PrintTo through the namespace of its argument, so this has to be in Vec3's own
// namespace for failure messages to show the coordinates.
inline void PrintTo(const Vec3& v, std::ostream* os) { *os << '(' << v.x << ", " << v.y << ", " << v.z << ')'; }
}  // namespace engine

namespace game::testing {

// What the backend double reports as owned; the fixture owns it so a test can grant an item
// while the program runs.
struct OwnedItems {
  std::vector<std::string> skins{"Yusung"};
  std::vector<std::string> weapons{"Kunai"};
  std::vector<std::string> traps{"Plant"};
};

// Startup notes "<name>" in the shared list, or "<name> before settings" when the settings
// manager had not started yet, then reports Started.
inline void NoteStartup(std::vector<std::string>& startups, const char* name) {
  Managers* managers = Managers::Instance();
  // No bootstrap and no settings manager both count as not ready. The tests go from the outer
  // pointer inwards, so a null one is not followed.
  const bool settingsReady =
      managers != nullptr && managers->Setting && managers->Setting->status() == ManagerStatus::Started;
  startups.push_back(settingsReady ? std::string(name) : std::string(name) + " before settings");
}

class FakeBackend final : public NullBackendManager {
 public:
  FakeBackend(const OwnedItems& owned, std::vector<std::string>& startups, bool startsLater)
      : owned_(owned), startups_(startups), startsLater_(startsLater) {}

  // Started at once, or left Initializing until FinishStartup when it starts later.
  void Startup() override {
    NoteStartup(startups_, "backend");
    status_ = startsLater_ ? ManagerStatus::Initializing : ManagerStatus::Started;
  }
  void FinishStartup() { status_ = ManagerStatus::Started; }
  std::vector<std::string> Characters() const override { return owned_.skins; }
  std::vector<std::string> Weapons() const override { return owned_.weapons; }
  std::vector<std::string> Traps() const override { return owned_.traps; }

  std::int32_t Level() const override { return 0; }

 private:
  const OwnedItems& owned_;
  std::vector<std::string>& startups_;
  bool startsLater_;
};

class FakeAd final : public NullAdManager {
 public:
  explicit FakeAd(std::vector<std::string>& startups) : startups_(startups) {}
  void Startup() override {
    NoteStartup(startups_, "ad");
    status_ = ManagerStatus::Started;
  }

 private:
  std::vector<std::string>& startups_;
};

struct LogLine {
  std::int64_t frame;  // engine frame in which the line was written; -1 with no engine
  engine::LogLevel level;
  std::string text;
};

// A local calendar time (DST decided by the C library).
inline std::chrono::system_clock::time_point LocalTime(int year, int month, int day, int hour, int minute,
                                                       int second = 0) {
  std::tm local{};
  // std::tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2.
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  // A fixed 0 would put a summer date an hour off in a zone with daylight saving.
  local.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

// Year, month (1-12) and day of a time point in local time.
inline std::tuple<int, int, int> LocalDay(std::chrono::system_clock::time_point when) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  // Fills the caller's struct instead of a shared static one. The return below undoes the tm
  // offsets: 124 and 2 become 2024 and 3.
  localtime_r(&seconds, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// A program run on a settings file of its own, with a log capture that notes the engine
// frame of each line, and the backend/advertising doubles behind the service factories.
// Process-wide state the core touches (layers, factories, wall clock, URL launcher) is put
// back after each test.
class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settingsFile = dir / "settings.json";
    engine::Layers::Reset();
    sink_.emplace([this](const engine::LogRecord& record) {
      const engine::Engine* running = engine::Engine::CurrentOrNull();
      log.push_back({running != nullptr ? running->GetClock().frameCount : -1, record.level, record.text});
    });
  }

  void TearDown() override {
    harness_.reset();
    sink_.reset();
    Managers::SetServiceFactories({});
    engine::WallClock::SetForTesting(std::nullopt);
    engine::SetUrlLauncherForTesting({});
    engine::Layers::Reset();
  }

  // A fresh engine on the fixture's settings file with the core installed; no scene yet.
  engine::Engine& Boot() {
    harness_.reset();
    harness_ =
        std::make_unique<engine::HeadlessHarness>(engine::HeadlessHarness::Options{.settingsFile = settingsFile});
    InstallCore(harness_->GetEngine());
    return harness_->GetEngine();
  }

  // Starts the program: boots and enters MainScene (frame 0), whose bootstrap starts the services.
  void Launch(bool withServices = true) {
    // The factories must be in place before MainScene is entered below, because the bootstrap asks
    // them for its services during that load.
    if (withServices) {
      Managers::SetServiceFactories({
          [this] {
            // Counts calls of the factory, so a test can tell whether a service was made a second
            // time.
            ++backendsMade;
            return std::make_unique<FakeBackend>(owned, startups, backendStartsLater);
          },
          [this] {
            ++adsMade;
            return std::make_unique<FakeAd>(startups);
          },
      });
    } else {
      // Drops factories left by an earlier Launch in the same test.
      Managers::SetServiceFactories({});
    }
    // A failed ASSERT leaves only this function, not the test that called it; a test that goes on
    // to use M() then gets its exception if no bootstrap is running.
    ASSERT_TRUE(Boot().LoadSceneNow("MainScene"));
  }

  engine::HeadlessHarness& H() { return *harness_; }
  engine::Engine& E() { return harness_->GetEngine(); }
  static Managers& M() {
    Managers* managers = Managers::Instance();
    // ASSERT macros work only in functions returning void, so this throws instead, and GoogleTest
    // reports the exception as a failure of the test.
    if (managers == nullptr) throw std::logic_error("no bootstrap is running");
    return *managers;
  }
  static SettingManager& S() {
    if (!M().Setting) throw std::logic_error("the bootstrap has no settings manager");
    return *M().Setting;
  }

  // Frames in which a line with exactly this text (and level, when given) was written.
  std::vector<std::int64_t> FramesOf(std::string_view text, std::optional<engine::LogLevel> level = {}) const {
    std::vector<std::int64_t> frames;
    for (const LogLine& line : log) {
      // One entry per matching line: a text written twice in frame 5 gives {5, 5}, so
      // ElementsAre(5) also proves that it was written once.
      if (line.text == text && (!level || line.level == *level)) frames.push_back(line.frame);
    }
    return frames;
  }
  std::vector<std::string> LinesStartingWith(std::string_view prefix) const {
    std::vector<std::string> lines;
    for (const LogLine& line : log) {
      if (line.text.starts_with(prefix)) lines.push_back(line.text);
    }
    return lines;
  }
  // Counts over the whole log, so a test takes the number before an action and compares it
  // afterwards.
  std::size_t ErrorCount() const {
    std::size_t count = 0;
    for (const LogLine& line : log) count += line.level == engine::LogLevel::Error ? 1 : 0;
    return count;
  }

  test_support::ScratchFolder scratch_{"game-core"};
  const std::filesystem::path dir = scratch_.Path();
  std::filesystem::path settingsFile;
  OwnedItems owned;
  bool backendStartsLater = false;
  int backendsMade = 0;
  int adsMade = 0;
  std::vector<std::string> startups;
  std::vector<LogLine> log;

 private:
  // Members are destroyed in reverse order, so the sink and the harness go before `log`, `owned`
  // and `startups`, which they use.
  std::unique_ptr<engine::HeadlessHarness> harness_;
  std::optional<engine::ScopedLogSink> sink_;
};

}  // namespace game::testing
