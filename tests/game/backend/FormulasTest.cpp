/*
 * Checks three kinds of pure calculation against tables of input and expected result: experience
 * to level, played seconds to stored statistic and back, and the verdict on a nickname. No server,
 * engine or manager is started, so each case is a direct call. The tables lean on boundaries,
 * because an off-by-one there would otherwise only show up as a wrong level or a refused name.
 */
#include <gtest/gtest.h>

#include "game/backend/BackendFormulas.h"
#include "game/backend/BackendMessages.h"
#include "game/backend/NicknameRule.h"

namespace game::testing {
namespace {

TEST(BackendFormulasTest, LevelBoundaries) {
  // Cases sit on both sides of a threshold. RequiredExp gives the last total that still belongs to
  // a level: 349 is level 2 and 350 is level 3. 1000 is past 822, so it is level 5, and a negative
  // total stays at level 1.
  const std::pair<std::int32_t, std::int32_t> cases[] = {{0, 1},   {161, 1}, {162, 2},  {349, 2}, {350, 3},
                                                         {568, 3}, {569, 4}, {1000, 5}, {-5, 1}};
  for (const auto& [exp, level] : cases) EXPECT_EQ(BackendFormulas::Level(exp), level) << exp;
  const std::int32_t required[] = {161, 349, 568, 822};
  for (int level = 1; level <= 4; ++level) EXPECT_EQ(BackendFormulas::RequiredExp(level), required[level - 1]);
}

TEST(BackendFormulasTest, StageTimesAreStoredAsNegativeThousandthsTruncated) {
  // 1.2349 s is 1234.9 thousandths, cut to 1234 and negated. A time too long for 32 bits is
  // clamped to INT32_MIN.
  const std::pair<float, std::int32_t> cases[] = {{0.25f, -250},      {1.2349f, -1234}, {0.0009f, 0},
                                                  {12.3456f, -12345}, {0.0f, 0},        {1e12f, INT32_MIN}};
  for (const auto& [seconds, stored] : cases) EXPECT_EQ(BackendFormulas::EncodeTime(seconds), stored) << seconds;
  EXPECT_FLOAT_EQ(BackendFormulas::DecodeRecord(-250), 0.25f);
  EXPECT_FLOAT_EQ(BackendFormulas::DecodeRecord(950), -0.95f);  // a rating row
  // What is read back never exceeds the time played.
  for (float played : {0.001f, 0.3337f, 7.7777f, 59.9999f, 123.4567f}) {
    // Truncation shortens the time: 0.3337 s is stored as -333 and read back as 0.333 s.
    EXPECT_LE(BackendFormulas::DecodeRecord(BackendFormulas::EncodeTime(played)), played) << played;
  }
  EXPECT_EQ(BackendFormulas::StageStatistic(7), "stage7");
}

TEST(NicknameRuleTest, CharactersFirstThenLength) {
  using namespace backend_messages;
  // nullopt means the name is accepted. Lengths 3 to 15 pass, while 2 and 16 fail; the empty name
  // has no bad character, so it gets the length message.
  const std::pair<const char*, std::optional<std::string_view>> cases[] = {
      {"ab", NICKNAME_LENGTH},
      {"abcdefghijklmnop", NICKNAME_LENGTH},
      {"", NICKNAME_LENGTH},
      {"a_b", NICKNAME_SPECIAL_CHARACTERS},
      {"a b", NICKNAME_SPECIAL_CHARACTERS},
      {"_", NICKNAME_SPECIAL_CHARACTERS},  // characters are checked before the length
      {"닌자왕", std::nullopt},
      {"abc", std::nullopt},
      {"abcdefghijklmno", std::nullopt},
      {"Ninja99", std::nullopt},
      {"\xff\xfe\xfd", NICKNAME_SPECIAL_CHARACTERS},
      {"\xc1\xa1xy", NICKNAME_SPECIAL_CHARACTERS},  // an overlong "a" is not UTF-8
  };
  for (const auto& [name, message] : cases) EXPECT_EQ(NicknameRule::Check(name), message) << name;
}

}  // namespace
}  // namespace game::testing
