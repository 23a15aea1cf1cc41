#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace engine {
class GameObject;
}

namespace game {

// What the shop changes on its parts at run time.
struct ShopLayout {
  // The special goods with a price from the "Miscell" store; each has a big button of its
  // item id on the fourth page, beside the rewarded-video button "FreeSilver".
  static constexpr auto PRICED_GOODS = std::to_array<std::string_view>({"change_name", "exchange", "remove_ads"});

  // The tab button's colour: the selected tab stands out.
  static void TintTab(engine::GameObject& tabButton, bool selected);
  // The currency icon and price at the right of a special good's button.
  static void ShowGoodPrice(engine::GameObject& good, bool isGold, std::uint32_t price);
};

}  // namespace game
