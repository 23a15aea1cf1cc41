/*
 * Checks the resource path strings the game asks for and the numbering of story maps. Path
 * builders are compared with literal text, so a changed folder or suffix shows up here.
 * StoryMapCode is tested in both directions: a code from 1 to 16 splits into season, stage and
 * display text, and a season with its stage joins back into the code. Input outside the range must
 * give zeros, an empty text or INVALID.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "game/core/ResourcePaths.h"

namespace game {
namespace {

TEST(ResourcePathsTest, BuildsPathsFromTheirParts) {
  struct Case {
    std::string actual;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {ResourcePaths::StoryMap("1-1"), "Story/Map1-1"},
      {ResourcePaths::StoryMap("2-8"), "Story/Map2-8"},
      {ResourcePaths::MultiMap("Racing", 3), "Multi/Racing/RacingMap3"},
      {ResourcePaths::MultiMap("Survival", 12), "Multi/Survival/SurvivalMap12"},
      {ResourcePaths::Trap("Cloud"), "Traps/Cloud"},
      {ResourcePaths::Sprite("GD"), "Sprites/GD"},
      {ResourcePaths::Sprite("SV"), "Sprites/SV"},
      {ResourcePaths::CharacterAnimation("Geumbyeol"), "Animations/Characters/Geumbyeol/Geumbyeol"},
      {ResourcePaths::ShopAnimation("TheL"), "Animations/Shop/TheL/TheL_Shop"},
      {ResourcePaths::Background("2-5"), "Backgrounds/Map2-5"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
}

// Codes count through one season before the next, eight stages to a season: 2-5 is 8 + 5 = 13.
TEST(StoryMapCodeTest, KnownCodes) {
  struct Case {
    int code;
    int season;
    int stage;
    std::string display;
  };
  const std::vector<Case> cases = {
      {1, 1, 1, "1-1"}, {8, 1, 8, "1-8"}, {9, 2, 1, "2-1"}, {13, 2, 5, "2-5"}, {16, 2, 8, "2-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(StoryMapCode::FromSeasonStage(c.season, c.stage), c.code);
    EXPECT_EQ(StoryMapCode::Season(c.code), c.season);
    EXPECT_EQ(StoryMapCode::Stage(c.code), c.stage);
    EXPECT_EQ(StoryMapCode::DisplayCode(c.code), c.display);
  }
}

TEST(StoryMapCodeTest, EveryCodeRoundTripsThroughSeasonAndStage) {
  std::set<std::string> displays;
  for (int code = 1; code <= StoryMapCode::COUNT; ++code) {
    SCOPED_TRACE(code);
    EXPECT_TRUE(StoryMapCode::IsValid(code));
    EXPECT_EQ(StoryMapCode::FromSeasonStage(StoryMapCode::Season(code), StoryMapCode::Stage(code)), code);
    displays.insert(StoryMapCode::DisplayCode(code));
  }
  // The set drops duplicates, so sixteen entries show that no two of the codes share a display
  // text.
  EXPECT_EQ(displays.size(), 16u);
}

TEST(StoryMapCodeTest, OutOfRangeCodesYieldNoSeasonStageOrDisplay) {
  // Zero and negatives need a range check of their own, because integer division truncates toward
  // zero: (0 - 1) / 8 + 1 would still give season 1.
  for (int code : {0, -1, -8, 17, 24, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(code);
    EXPECT_FALSE(StoryMapCode::IsValid(code));
    EXPECT_EQ(StoryMapCode::Season(code), 0);
    EXPECT_EQ(StoryMapCode::Stage(code), 0);
    EXPECT_EQ(StoryMapCode::DisplayCode(code), "");
  }
}

TEST(StoryMapCodeTest, OutOfRangeSeasonOrStageYieldsInvalid) {
  struct Case {
    int season;
    int stage;
  };
  // Both parts need checking before they are combined: unchecked, 1-9 would become 9, the code of
  // 2-1, and 2 with -3 would become 5, the code of 1-5.
  for (const Case& c : std::vector<Case>{{0, 1}, {3, 1}, {-1, 5}, {1, 0}, {1, 9}, {2, 9}, {2, -3}}) {
    SCOPED_TRACE(std::to_string(c.season) + "-" + std::to_string(c.stage));
    EXPECT_EQ(StoryMapCode::FromSeasonStage(c.season, c.stage), StoryMapCode::INVALID);
  }
}

}  // namespace
}  // namespace game
