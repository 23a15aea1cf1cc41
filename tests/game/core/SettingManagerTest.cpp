/*
 * Tests how settings are read, saved and defaulted across starts of the game, and which addresses
 * OpenURL lets through. Launch starts the game on settingsFile, so a second Launch in one test
 * stands for a restart, after which S() is fetched again. The clock has to be set before Launch,
 * because the start compares the login date with today and may clear the reward counter. The owned
 * lists decide which stored skin, weapon and trap the getters return. Tables of member pointers
 * run the same checks over similar settings.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "engine/settings/SettingsStore.h"
#include "tests/game/core/CoreTestFixture.h"

namespace game::testing {
namespace {

using engine::Vec3;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The on-screen controls with their layout on a new device.
struct Control {
  const char* name;
  // Member function pointers, called as (s.*c.position)(), let one loop run the same check on each
  // control.
  Vec3 (SettingManager::*position)() const;
  void (SettingManager::*setPosition)(Vec3);
  float (SettingManager::*size)() const;
  void (SettingManager::*setSize)(float);
  Vec3 initialPosition;
  float initialSize;
};

// A row added here is covered at once by the checks for the initial layout, the restart and the
// key reset.
const Control kControls[] = {
    {"directional",
     &SettingManager::DirectionalPosition,
     &SettingManager::SetDirectionalPosition,
     &SettingManager::DirectionalSize,
     &SettingManager::SetDirectionalSize,
     {-315.0f, 0.0f},
     630.0f},
    {"slide",
     &SettingManager::SlidePosition,
     &SettingManager::SetSlidePosition,
     &SettingManager::SlideSize,
     &SettingManager::SetSlideSize,
     {365.0f, 175.0f},
     300.0f},
    {"jump",
     &SettingManager::JumpPosition,
     &SettingManager::SetJumpPosition,
     &SettingManager::JumpSize,
     &SettingManager::SetJumpSize,
     {190.0f, -175.0f},
     300.0f},
    {"weapon",
     &SettingManager::WeaponPosition,
     &SettingManager::SetWeaponPosition,
     &SettingManager::WeaponSize,
     &SettingManager::SetWeaponSize,
     {530.0f, -175.0f},
     300.0f},
    {"chat",
     &SettingManager::ChatPosition,
     &SettingManager::SetChatPosition,
     &SettingManager::ChatSize,
     &SettingManager::SetChatSize,
     {610.0f, 120.0f},
     130.0f},
};

void ExpectInitialLayout(const SettingManager& s) {
  for (const Control& c : kControls) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ((s.*c.position)(), c.initialPosition);
    EXPECT_EQ((s.*c.size)(), c.initialSize);
  }
}

// Shared by the new device and damaged file tests, so a value that leaks out of a damaged file
// fails here.
void ExpectNewDeviceSettings(const SettingManager& s) {
  EXPECT_TRUE(s.MusicOn());
  EXPECT_TRUE(s.SoundOn());
  EXPECT_TRUE(s.JoyStick());
  ExpectInitialLayout(s);
  // 0.8 has no exact binary form, so this comparison allows a few units of rounding; the sizes
  // above are whole numbers and can be compared exactly.
  EXPECT_FLOAT_EQ(s.Alpha(), 0.8f);
  EXPECT_EQ(s.Skin(), "Yusung");
  EXPECT_EQ(s.Weapon(), "Kunai");
  EXPECT_EQ(s.Chakra(), "Jump");
  EXPECT_EQ(s.Trap(), "Plant");
  EXPECT_FALSE(s.IsTutorial());
  EXPECT_EQ(s.Reward(), 0);
}

using SettingManagerTest = CoreTest;

TEST_F(SettingManagerTest, ANewDeviceStartsWithTheDefaults) {
  Launch();
  ExpectNewDeviceSettings(S());
}

// Each value is written alone and the program then ends without any further write, so a
// setter that leaves its value unsaved shows up here.
TEST_F(SettingManagerTest, EachValueSurvivesARestartOnItsOwn) {
  // Writing and checking are separate functions so that a restart can happen between them.
  struct Persisted {
    std::string what;
    std::function<void(SettingManager&)> write;
    std::function<void(const SettingManager&)> check;
  };
  std::vector<Persisted> cases = {
      {"music", [](SettingManager& s) { s.SetMusicOn(false); },
       [](const SettingManager& s) { EXPECT_FALSE(s.MusicOn()); }},
      {"sound", [](SettingManager& s) { s.SetSoundOn(false); },
       [](const SettingManager& s) { EXPECT_FALSE(s.SoundOn()); }},
      {"joystick", [](SettingManager& s) { s.SetJoyStick(false); },
       [](const SettingManager& s) { EXPECT_FALSE(s.JoyStick()); }},
      {"alpha", [](SettingManager& s) { s.SetAlpha(0.35f); },
       [](const SettingManager& s) { EXPECT_EQ(s.Alpha(), 0.35f); }},
      {"skin", [](SettingManager& s) { s.SetSkin("Mina"); },
       [](const SettingManager& s) { EXPECT_EQ(s.Skin(), "Mina"); }},
      {"weapon", [](SettingManager& s) { s.SetWeapon("Sword"); },
       [](const SettingManager& s) { EXPECT_EQ(s.Weapon(), "Sword"); }},
      {"charm", [](SettingManager& s) { s.SetChakra("Dash"); },
       [](const SettingManager& s) { EXPECT_EQ(s.Chakra(), "Dash"); }},
      {"trap", [](SettingManager& s) { s.SetTrap("Bomb"); },
       [](const SettingManager& s) { EXPECT_EQ(s.Trap(), "Bomb"); }},
      {"tutorial", [](SettingManager& s) { s.SetIsTutorial(true); },
       [](const SettingManager& s) { EXPECT_TRUE(s.IsTutorial()); }},
      {"reward", [](SettingManager& s) { s.SetReward(3); }, [](const SettingManager& s) { EXPECT_EQ(s.Reward(), 3); }},
  };
  // The lambdas copy the control, so they do not depend on the loop variable when they run later.
  // The values 12.25, -40.5 and 111.5 are exact in binary, which allows an exact comparison after
  // saving and loading.
  for (const Control& c : kControls) {
    cases.push_back({std::string(c.name) + " position",
                     [c](SettingManager& s) {
                       (s.*c.setPosition)({12.25f, -40.5f});
                     },
                     [c](const SettingManager& s) { EXPECT_EQ((s.*c.position)(), Vec3(12.25f, -40.5f)); }});
    cases.push_back({std::string(c.name) + " size", [c](SettingManager& s) { (s.*c.setSize)(111.5f); },
                     [c](const SettingManager& s) { EXPECT_EQ((s.*c.size)(), 111.5f); }});
  }

  // An item the player does not own reads as the default. Without these entries "Mina" would come
  // back as "Yusung" even though it was saved correctly.
  owned.skins.push_back("Mina");
  owned.weapons.push_back("Sword");
  owned.traps.push_back("Bomb");
  for (const Persisted& p : cases) {
    SCOPED_TRACE(p.what);
    // Starting without a file keeps the values written by earlier cases out of this one.
    std::filesystem::remove(settingsFile);
    // Both starts fall on the same calendar day, 9:00 and 18:00. A start on a later day would
    // clear the reward counter and the reward case would read 0 instead of 3.
    engine::WallClock::SetForTesting(LocalTime(2024, 3, 15, 9, 0));
    Launch();
    p.write(S());
    engine::WallClock::SetForTesting(LocalTime(2024, 3, 15, 18, 0));
    Launch();
    p.check(S());
  }
}

TEST_F(SettingManagerTest, ADamagedSettingsFileGivesTheDefaults) {
  // The contents fail at different levels: no JSON at all, an empty file, an array at the top, a
  // different format number, a mistyped value and raw bytes. In the mistyped case the music entry
  // beside the bad sound entry is well formed, yet defaults are expected for both.
  const char* damaged[] = {
      "{ this is not json",
      "",
      "[1, 2, 3]",
      R"({"format": 99, "values": {"music": {"int": 0}}})",
      R"({"format": 1, "values": {"music": {"int": 0}, "sound": {"int": "off"}}})",
      "\x01\xff\xfe garbage",
  };
  for (const char* content : damaged) {
    SCOPED_TRACE(content);
    {
      // The stream's scope ends before Launch, which flushes and closes the file in time to be
      // read; trunc removes the previous content.
      std::ofstream out(settingsFile, std::ios::binary | std::ios::trunc);
      out << content;
    }
    Launch();
    ExpectNewDeviceSettings(S());
  }
}

TEST_F(SettingManagerTest, ResetKeysRestoresTheLayoutButKeepsAlphaAndJoystick) {
  Launch();
  SettingManager& s = S();
  // Each control is moved and resized first, so one that ResetKeys overlooks keeps 55 as its size
  // and fails the layout check.
  for (const Control& c : kControls) {
    (s.*c.setPosition)({1.0f, 2.0f, 0.0f});
    (s.*c.setSize)(55.0f);
  }
  s.SetAlpha(0.25f);
  s.SetJoyStick(false);

  s.ResetKeys();
  ExpectInitialLayout(s);
  EXPECT_EQ(s.Alpha(), 0.25f);
  EXPECT_FALSE(s.JoyStick());
}

// Skin, weapon and trap are checked against what the player owns; the charm is not.
struct OwnedKind {
  const char* name;
  void (SettingManager::*set)(std::string_view);
  std::string (SettingManager::*get)() const;
  // Reads the stored choice straight from the settings store, bypassing the ownership check in the
  // getter.
  std::string_view key;
  // Points to one of the lists in OwnedItems; owned.*k.owned selects the list for this kind.
  std::vector<std::string> OwnedItems::*owned;
  std::string defaultItem;
  // Must not be owned when a test begins, or the first read would return it instead of the
  // default.
  std::string other;
};

const OwnedKind kOwnedKinds[] = {
    {"skin", &SettingManager::SetSkin, &SettingManager::Skin, SettingManager::SKIN, &OwnedItems::skins, "Yusung",
     "Mina"},
    {"weapon", &SettingManager::SetWeapon, &SettingManager::Weapon, SettingManager::WEAPON, &OwnedItems::weapons,
     "Kunai", "Sword"},
    {"trap", &SettingManager::SetTrap, &SettingManager::Trap, SettingManager::TRAP, &OwnedItems::traps, "Plant",
     "Bomb"},
};

// Ownership is applied on reading, not on writing. Setting "Sword" stores it while Weapon() still
// answers "Kunai"; once "Sword" joins the owned list, the same getter returns it without another
// set.
TEST_F(SettingManagerTest, AnItemThePlayerDoesNotOwnReadsAsTheDefaultUntilOwned) {
  Launch();
  SettingManager& s = S();
  for (const OwnedKind& k : kOwnedKinds) {
    SCOPED_TRACE(k.name);
    (s.*k.set)(k.other);
    EXPECT_EQ((s.*k.get)(), k.defaultItem);
    EXPECT_EQ(E().Settings().GetString(k.key), k.other) << "the stored choice itself is kept";

    (owned.*k.owned).push_back(k.other);
    EXPECT_EQ((s.*k.get)(), k.other);
  }
  // "Dash" is never added to an owned list, yet it reads back at once.
  s.SetChakra("Dash");
  EXPECT_EQ(s.Chakra(), "Dash");
}

TEST_F(SettingManagerTest, WithoutABackendOnlyTheDefaultItemIsOwned) {
  // Without services the getters accept nothing but the default: "Mina" stays in the store and
  // reads as "Yusung".
  Launch(/*withServices=*/false);
  SettingManager& s = S();
  for (const OwnedKind& k : kOwnedKinds) {
    SCOPED_TRACE(k.name);
    (s.*k.set)(k.other);
    EXPECT_EQ((s.*k.get)(), k.defaultItem);
    EXPECT_EQ(E().Settings().GetString(k.key), k.other);
    (s.*k.set)(k.defaultItem);
    EXPECT_EQ((s.*k.get)(), k.defaultItem);
  }
  s.SetChakra("Dash");
  EXPECT_EQ(s.Chakra(), "Dash");
}

TEST_F(SettingManagerTest, FirstStartRecordsTodayAndClearsTheRewardCounter) {
  {
    // A reward counter left without a login date (e.g. by an older build).
    engine::SettingsStore store(settingsFile);
    store.SetInt(SettingManager::REWARD, 7);
    // If this save failed, the counter would start at its default of 0 and the test would pass
    // without having tested anything.
    ASSERT_TRUE(store.Save());
  }
  const auto now = LocalTime(2024, 3, 15, 14, 30);
  engine::WallClock::SetForTesting(now);
  Launch();
  // Compared by day, so the time of day kept in the login date is not fixed by this test.
  EXPECT_EQ(LocalDay(S().LastLoginDate()), LocalDay(now));
  EXPECT_EQ(S().Reward(), 0);
}

// What counts is the local date, not the hours elapsed: 23 hours within one day keep the 5, while
// two minutes across midnight clear it.
TEST_F(SettingManagerTest, TheRewardCounterResetsOnTheFirstStartOfALaterCalendarDay) {
  struct Case {
    const char* what;
    std::chrono::system_clock::time_point first, second;
    int rewardAfter;
  };
  // The last two rows guard against comparing parts of a date: from March 31 to April 1 the day
  // number falls, and a year later both day and month are equal.
  const Case cases[] = {
      {"23 hours later, same day", LocalTime(2024, 3, 15, 0, 30), LocalTime(2024, 3, 15, 23, 30), 5},
      {"two minutes later, past midnight", LocalTime(2024, 3, 15, 23, 59), LocalTime(2024, 3, 16, 0, 1), 0},
      {"next month", LocalTime(2024, 3, 31, 12, 0), LocalTime(2024, 4, 1, 12, 0), 0},
      {"a year later, same date", LocalTime(2024, 3, 15, 12, 0), LocalTime(2025, 3, 15, 12, 0), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(settingsFile);
    engine::WallClock::SetForTesting(c.first);
    Launch();
    // Set after the first start, since a start without a stored login date clears the counter
    // itself.
    S().SetReward(5);

    engine::WallClock::SetForTesting(c.second);
    Launch();
    EXPECT_EQ(S().Reward(), c.rewardAfter);
    EXPECT_EQ(LocalDay(S().LastLoginDate()), LocalDay(c.second));
  }
}

TEST_F(SettingManagerTest, OpenUrlPassesWebAddressesOnUnchanged) {
  std::vector<std::string> launched;
  // The replacement records the address instead of opening it, and returns true to report success.
  engine::SetUrlLauncherForTesting([&](const std::string& url) {
    launched.push_back(url);
    return true;
  });
  Launch();
  // The spaces, semicolon and ampersand must reach the launcher as they are, neither escaped nor
  // cut off.
  for (const std::string url : {"https://example.com/stage?id=3&name=a b;c", "http://example.com"}) {
    SCOPED_TRACE(url);
    launched.clear();
    // Cleared for each address so that the counts below belong to this one call.
    log.clear();
    S().OpenURL(url);
    EXPECT_THAT(launched, ElementsAre(url));
    EXPECT_THAT(FramesOf("OpenURL: " + url), ::testing::SizeIs(1));
    EXPECT_EQ(ErrorCount(), 0u);
  }
}

TEST_F(SettingManagerTest, OpenUrlRefusesAnythingButAWebAddress) {
  std::vector<std::string> launched;
  engine::SetUrlLauncherForTesting([&](const std::string& url) {
    launched.push_back(url);
    return true;
  });
  Launch();
  // The check is strict about the beginning: a leading space is not trimmed, and "https:" without
  // the two slashes is not enough. Something like "--help" could otherwise be taken as an option
  // by a program that opens addresses.
  for (const std::string url :
       {"--help", "file:///etc/passwd", "javascript:alert(1)", " https://example.com", "https:example.com", ""}) {
    SCOPED_TRACE(url);
    log.clear();
    S().OpenURL(url);
    // The list is not cleared between addresses, so a single launch also fails the cases after it.
    EXPECT_THAT(launched, IsEmpty());
    EXPECT_THAT(FramesOf("OpenURL: " + url), ::testing::SizeIs(1));
    // A refusal still logs the request once and adds exactly one error.
    EXPECT_EQ(ErrorCount(), 1u);
  }
}

}  // namespace
}  // namespace game::testing
