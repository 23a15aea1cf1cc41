/*
 * Pins the shared tables and names that other game code relies on by position or by spelling. It
 * checks the first entries of the tables, the sizes of some, two event names and the substring
 * rule for object names. Two values are copied from the tables before main and compared later
 * inside a test.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "game/core/Constants.h"
#include "game/core/GameEvent.h"
#include "game/core/ObjectNames.h"
#include "platform/localization/Localization.h"

namespace game {
namespace {

// Read during this translation unit's static initialisation, before main: the tables must
// already be filled then, whatever the initialisation order of the other objects.
const std::string kDefaultSkinAtStartup(Constants::Skins[0]);
// Holds a copy, so a table filled only later would still show its early size in the test.
const std::size_t kRacingMapCountAtStartup = Constants::RacingMaps.size();

TEST(ConstantsTest, TablesAreReadyDuringStaticInitialisation) {
  EXPECT_EQ(kDefaultSkinAtStartup, "Yusung");
  EXPECT_EQ(kRacingMapCountAtStartup, 9u);
}

// Index 0 is the default, so reordering a table changes the default. Story map entries are looked
// up through Localization before they are compared.
TEST(ConstantsTest, DefaultEntryOfEachTable) {
  EXPECT_EQ(Constants::Skins[0], "Yusung");
  EXPECT_EQ(Constants::Weapons[0], "Kunai");
  EXPECT_EQ(Constants::Chakras[0], "Jump");
  EXPECT_EQ(Constants::Traps[0], "Plant");
  EXPECT_EQ(platform::Localization::Get(Constants::StoryMaps[0][0]), "낯선 바위절벽");
  EXPECT_EQ(platform::Localization::Get(Constants::StoryMaps[1][0]), "바론과의 만남");
}

TEST(ConstantsTest, CloudIsTheOnlyFloatingTrap) {
  ASSERT_EQ(Constants::FLOAT_TRAPS.size(), 1u);
  EXPECT_EQ(Constants::FLOAT_TRAPS[0], "Cloud");
  // Ties the two tables together: moving or respelling Cloud in just one of them fails here.
  EXPECT_EQ(Constants::FLOAT_TRAPS[0], Constants::Traps[1]);
}

TEST(ConstantsTest, MultiplayerMapListsStartWithTheRandomEntry) {
  // Both sizes include the random entry, which leaves eight racing maps and two survival maps to
  // choose from.
  ASSERT_EQ(Constants::RacingMaps.size(), 9u);
  ASSERT_EQ(Constants::SurvivalMaps.size(), 3u);
  EXPECT_EQ(Constants::RacingMaps[0], Constants::SurvivalMaps[0]);
  EXPECT_EQ(platform::Localization::Get(Constants::RacingMaps[0]), "랜 덤") << "the random entry keeps its inner space";
}

TEST(ConstantsTest, IndividualSilverRewardRunsFromLastToWinnerOfFour) {
  ASSERT_EQ(Constants::INDIVIDUAL_SILVER_REWARD.size(), 4u);
  // Index 0 is last place and pays 0, index 3 is the winner and pays 100; indexing by finishing
  // place would reverse the rewards.
  EXPECT_EQ(Constants::INDIVIDUAL_SILVER_REWARD.front(), 0);
  EXPECT_EQ(Constants::INDIVIDUAL_SILVER_REWARD.back(), 100);
}

TEST(GameEventTest, LeaderboardEventsKeepTheirScoreNames) {
  // The text differs from the constant's name, so renaming one must not carry over to the other.
  EXPECT_EQ(GameEvent::MY_BEST_LOADED, "MY_SCORE_LOADED");
  EXPECT_EQ(GameEvent::WORLD_BEST_LOADED, "WORLD_SCORE_LOADED");
}

// The convention may stand anywhere in the name: "BigLog (2)" and "LogBridge" both contain "Log",
// while "BigLOG" does not. A name shorter than the convention, even an empty one, simply does not
// match.
TEST(ObjectNamesTest, ContainsIsACaseSensitiveSubstringMatch) {
  struct Case {
    std::string_view objectName;
    std::string_view convention;
    bool expected;
  };
  const std::vector<Case> cases = {
      {"Log", ObjectNames::LOG, true},
      {"BigLog (2)", ObjectNames::LOG, true},
      {"LogBridge", ObjectNames::LOG, true},
      {"log", ObjectNames::LOG, false},
      {"BigLOG", ObjectNames::LOG, false},
      {"Lo", ObjectNames::LOG, false},
      {"", ObjectNames::LOG, false},
      {"SlidingZone_3", ObjectNames::SLIDING_ZONE, true},
      {"Sliding Zone", ObjectNames::SLIDING_ZONE, false},
      {"slidingzone", ObjectNames::SLIDING_ZONE, false},
      {"BombHead", ObjectNames::HEAD, true},
      {"Bombhead", ObjectNames::HEAD, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ObjectNames::Contains(c.objectName, c.convention), c.expected)
        << '"' << c.objectName << "\" vs \"" << c.convention << '"';
  }
}

}  // namespace
}  // namespace game
