/*
 * Takes one picture of the inventory window for each of its four tabs and checks that no text
 * leaves its box. The account starts with items from the configuration below, so the tabs have
 * more to draw than the defaults.
 */
#include <gtest/gtest.h>

#include "game/screens/inventory/InventoryWindow.h"
#include "tests/game/screens/inventory/InventoryFixture.h"
#include "tests/game/screens/shop/ScreenFixture.h"

namespace game::testing {
namespace {

// Each tab of the inventory on screen, with every text inside its box.
class InventoryScreensTest : public ScreenShotTest {
 protected:
  // Owns a few of everything.
  services::backend::TitleConfig Config() override {
    auto config = services::backend::testing::ShippedConfig();
    config.initialItems = {"Yusung", "Mina",    "Mir",  "NoName", "Nene", "Kunai", "Sword",
                           "Ice",    "Redrose", "Moon", "Plant",  "Bomb", "Cloud"};
    return config;
  }
};

TEST_F(InventoryScreensTest, Tabs) {
  SignUp("painter");
  InventoryWindow* inventory = MakeInventoryWindow(*canvas);
  inventory->Show();
  engine::GameObject& panel = *Child(inventory->gameObject(), "Background");
  // Mina is a skin, so her tile has to be pressed while the skin tab is listed, before the loop
  // moves on to the others.
  Press(*inventory->ItemContent, "Mina");
  const std::pair<const char*, const char*> tabs[] = {{"CharacterHolder", "inventory-skins.png"},
                                                      {"WeaponHolder", "inventory-weapons.png"},
                                                      {"TrapHolder", "inventory-traps.png"},
                                                      {"ChakraHolder", "inventory-chakras.png"}};
  for (const auto& [holder, picture] : tabs) {
    SCOPED_TRACE(holder);
    Press(panel, holder);
    Shoot(picture);
    // Comparing with an empty list, instead of testing for emptiness, makes a failure print the
    // texts that stick out.
    EXPECT_EQ(TextsOutsideTheirBoxes(inventory->gameObject()), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace game::testing
