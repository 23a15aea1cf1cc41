#pragma once

#include <cstdint>
#include <string>

namespace game {

// Prices as the shop writes them.
struct PriceText {
  // With digit grouping, as tiles show a price: 1500 -> "1,500".
  static std::string Grouped(std::uint32_t price);
  // A balance, grouped; a debt (silver goes below zero after leaving matches) with its sign.
  static std::string Balance(std::int32_t amount);
  // The plain number, as the confirmation window shows it: 1500 -> "1500".
  static std::string Plain(std::uint32_t price);
};

}  // namespace game
