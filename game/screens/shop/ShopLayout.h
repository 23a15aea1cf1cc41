#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/base/Vector.h"

namespace engine {
class GameObject;
}

namespace game {

// Where the shop's parts sit and how they look (canvas units of the 1440 x 2960 canvas).
struct ShopLayout {
  static constexpr engine::Vec2 PANEL_SIZE{1360.0f, 2600.0f};
  static constexpr int COLUMNS = 3;  // tiles per row
  // The special goods with a price from the "Miscell" store; each has a big button of its
  // item id on the fourth page, beside the rewarded-video button "FreeSilver".
  static constexpr auto PRICED_GOODS = std::to_array<std::string_view>({"change_name", "exchange", "remove_ads"});

  // The pair of buttons at a window's bottom: `yesName` going ahead, "Cancel" backing out,
  // labelled with the texts of localization keys.
  static void CreateAnswerButtons(engine::GameObject& panel, std::string yesName, std::string yesLabelKey,
                                  std::function<void()> yes, std::string noLabelKey, std::function<void()> no);
  // The tab button's colour: the selected tab stands out.
  static void TintTab(engine::GameObject& tabButton, bool selected);
  // The currency icon and price at the right of a special good's button.
  static void ShowGoodPrice(engine::GameObject& good, bool isGold, std::uint32_t price);
};

}  // namespace game
