#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace game {

// One row of a leaderboard. `Record` is the stored integer negated and divided by 1000:
// seconds for stage times; for rating rows the rank window multiplies by -1000 again.
struct LeaderboardData {
  std::string Id;
  std::string DisplayName;
  std::int32_t Rank = 0;  // position, 0 for the top
  float Record = 0.0f;
};

// An item of a store as the backend returns it: its id and its price per currency code.
struct StoreItem {
  std::string ItemId;
  std::map<std::string, std::uint32_t> VirtualCurrencyPrices;

  // Priced in gold when it has a "GD" price, otherwise in silver ("SV").
  bool IsGold() const { return VirtualCurrencyPrices.count("GD") != 0; }
  std::uint32_t Price() const {
    auto it = VirtualCurrencyPrices.find(IsGold() ? "GD" : "SV");
    return it == VirtualCurrencyPrices.end() ? 0 : it->second;
  }
};

struct Product {
  // The inventory window's tab selector.
  enum class ItemSort : std::int32_t { Characters = 0, Weapons = 1, Chakras = 2, Traps = 3, Default = 4 };

  std::string Name;
  ItemSort Sort = ItemSort::Default;
  bool IsGold = false;
  std::int32_t Price = 0;
};

struct User {
  std::string Name;
  bool NoAd = false;
  std::int32_t Stage = 0;
  std::int32_t Silver = 0;
  std::int32_t Gold = 0;
  std::vector<std::string> Characters, Weapons, Chakras, Traps, Friends;

  // "User Name: {0}, NoAd: {1}, Silver: {2}, Gold: {3}"
  std::string ToString() const {
    return "User Name: " + Name + ", NoAd: " + (NoAd ? "True" : "False") + ", Silver: " + std::to_string(Silver) +
           ", Gold: " + std::to_string(Gold);
  }
};

}  // namespace game
