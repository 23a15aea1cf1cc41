/*
 * Writes prices and balances as decimal text.
 */
#include "game/screens/shop/PriceText.h"

namespace game {

std::string PriceText::Grouped(std::uint32_t price) {
  const std::string digits = std::to_string(price);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits still to come form whole groups of three: in 12345 three
    // remain at i = 2, giving "12,345". The test on i keeps 123 from becoming ",123".
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped.push_back(',');
    grouped.push_back(digits[i]);
  }
  return grouped;
}

std::string PriceText::Balance(std::int32_t amount) {
  // Negating in 64 bits also covers the lowest amount: -2147483648 becomes 2147483648, which fits
  // the unsigned type but not a signed 32-bit one.
  const auto magnitude = static_cast<std::uint32_t>(amount < 0 ? -static_cast<std::int64_t>(amount) : amount);
  return amount < 0 ? "-" + Grouped(magnitude) : Grouped(magnitude);
}

std::string PriceText::Plain(std::uint32_t price) { return std::to_string(price); }

}  // namespace game
