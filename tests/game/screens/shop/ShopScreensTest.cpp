/*
 * Walks the shop through its four tabs, the purchase confirmation and the rename window, then the
 * no-silver window, saving a picture of each stop and failing when a text needs more room than its
 * box. Each stop is opened first, drawn for a few frames by Shoot and only then measured, because
 * the sizes compared come from the layout.
 */
#include <gtest/gtest.h>

#include "engine/ui/InputField.h"
#include "game/screens/shop/NoSilverWindow.h"
#include "game/screens/shop/ShopWindow.h"
#include "tests/game/screens/shop/ScreenFixture.h"

namespace game::testing {
namespace {

// Every page and sub-window of the shop on screen, with every text inside its box.
class ShopScreensTest : public ScreenShotTest {
 protected:
  // With these balances the money texts are measured with commas in them, silver at five digits.
  services::backend::TitleConfig Config() override {
    auto config = services::backend::testing::ShippedConfig();
    for (auto& currency : config.currencies) currency.initial = currency.code == "GD" ? 1200 : 15300;
    return config;
  }
  // Comparing with an empty list makes a failure print the name and text of each one that does not
  // fit.
  void ExpectTextsFit(engine::GameObject& root) { EXPECT_EQ(TextsOutsideTheirBoxes(root), std::vector<std::string>{}); }
};

TEST_F(ShopScreensTest, PagesAndWindows) {
  SignUp("painter");
  ShopWindow* shop = MakeShopWindow<ShopWindow>(*canvas);
  shop->Show();
  // Show returns before the stores are in, and the Alphago tile pressed below does not exist until
  // then.
  ASSERT_TRUE(StepUntil(
      [&] { return shop->MiscellStore() && !Names(*shop->Traps).empty() && !Names(*shop->Characters).empty(); }));
  engine::GameObject& window = shop->gameObject();
  const std::pair<const char*, const char*> pages[] = {{"CharacterTab", "shop-skins.png"},
                                                       {"WeaponTab", "shop-weapons.png"},
                                                       {"TrapTab", "shop-traps.png"},
                                                       {"MiscellTab", "shop-other.png"}};
  for (const auto& [tab, picture] : pages) {
    SCOPED_TRACE(tab);
    Press(window, std::string("Background/") + tab);
    Shoot(picture);
    ExpectTextsFit(window);
  }

  Press(window, "Background/CharacterTab");
  Press(*shop->Characters, "Alphago/Button");
  Shoot("shop-confirm.png");
  ExpectTextsFit(*shop->ConfirmWindow);
  Press(*shop->ConfirmWindow, "Background/Cancel");

  Press(window, "Background/MiscellTab");
  Press(window, "Background/MiscellPage/change_name");
  Get<engine::InputField>(*shop->NewNameWindow, "Background/InputField")->SetText("새닌자");
  Shoot("shop-rename.png");
  ExpectTextsFit(*shop->NewNameWindow);
  shop->Hide();

  NoSilverWindow* noSilver = MakeShopWindow<NoSilverWindow>(*canvas);
  noSilver->Show();
  Shoot("no-silver.png");
  ExpectTextsFit(noSilver->gameObject());
}

}  // namespace
}  // namespace game::testing
