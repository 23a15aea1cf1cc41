/*
 * Checks that Grouped and Balance put a comma between groups of three digits, that Plain gives
 * bare digits for the same prices, and that zero and the ends of the integer ranges come out
 * whole.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/screens/shop/PriceText.h"

namespace game {
namespace {

TEST(PriceTextTest, TilesGroupDigitsByThousandsAndTheConfirmationDoesNot) {
  struct Case {
    std::uint32_t price;
    const char* grouped;
    const char* plain;
  };
  const Case cases[] = {
      {0, "0", "0"},
      {999, "999", "999"},
      {1000, "1,000", "1000"},
      {1500, "1,500", "1500"},
      {100000, "100,000", "100000"},
      {1234567, "1,234,567", "1234567"},
      {4294967295u, "4,294,967,295", "4294967295"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.price);
    EXPECT_EQ(PriceText::Grouped(c.price), c.grouped);
    EXPECT_EQ(PriceText::Plain(c.price), c.plain);
  }
}

TEST(PriceTextTest, BalancesKeepTheSignOfADebt) {
  EXPECT_EQ(PriceText::Balance(0), "0");
  EXPECT_EQ(PriceText::Balance(15300), "15,300");
  EXPECT_EQ(PriceText::Balance(-1200), "-1,200");
  // INT32_MIN has no positive counterpart in 32 bits, so a formatter that negated it in that width
  // would overflow.
  EXPECT_EQ(PriceText::Balance(INT32_MIN), "-2,147,483,648");
}

}  // namespace
}  // namespace game
