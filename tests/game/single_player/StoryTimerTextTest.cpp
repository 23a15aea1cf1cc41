/*
 * Checks the two ways a time becomes text: the running timer cuts after two decimals, while the
 * clear window rounds. So 12.3456 reads 12.34 during the run and 12.35 at the end.
 */
#include <gtest/gtest.h>

#include "game/single_player/StoryTimerText.h"

namespace game::testing {
namespace {

TEST(StoryTimerTextTest, RunningTextDropsEveryDecimalAfterTheSecond) {
  struct Case {
    float seconds;
    const char* general;
    std::optional<std::string> running;  // nullopt: the shown text stays as it was
  };
  // A text with two decimals or fewer gives nullopt. The general form keeps seven significant
  // digits, so 1234.5678 becomes 1234.568 before it is cut to 1234.56.
  const Case cases[] = {
      {12.3456f, "12.3456", "12.34"},      {12.349f, "12.349", "12.34"},    {0.0166667f, "0.0166667", "0.01"},
      {12.3f, "12.3", std::nullopt},       {12.35f, "12.35", std::nullopt}, {3.0f, "3", std::nullopt},
      {1234.5678f, "1234.568", "1234.56"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StoryTimerText::General(c.seconds), c.general) << c.seconds;
    EXPECT_EQ(StoryTimerText::Running(StoryTimerText::General(c.seconds)), c.running) << c.seconds;
  }
  EXPECT_EQ(StoryTimerText::Running("1e-05"), std::nullopt) << "an exponent form has no decimals to cut";
}

TEST(StoryTimerTextTest, ClearWindowRoundsToTwoDecimals) {
  // 0.125 is exact in binary, so it pins down that a half rounds up; 9.999 carries into a new
  // digit.
  const std::pair<float, const char*> cases[] = {
      {12.3456f, "12.35"}, {12.344f, "12.34"},  {0.125f, "0.13"}, {3.0f, "3.00"},     {0.0f, "0.00"},
      {9.999f, "10.00"},   {99.995f, "100.00"}, {0.5f, "0.50"},   {0.00001f, "0.00"},
  };
  for (const auto& [seconds, text] : cases) EXPECT_EQ(StoryTimerText::TwoDecimals(seconds), text) << seconds;
}

}  // namespace
}  // namespace game::testing
