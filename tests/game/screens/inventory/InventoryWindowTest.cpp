/*
 * Drives the inventory window the way a player does, by pressing tabs and tiles, and checks the
 * result in three places: the window's own objects, the setting manager and the settings store.
 * Items come from real purchases on the test backend, so a test signs up first, then buys, then
 * shows the window. Pressing a tile stores the choice, and the window reads that choice back when
 * it is shown again. The last test follows the new-skin badge on a button outside the window,
 * which depends on the reward flag and on the tab being viewed.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Dropdown.h"
#include "game/screens/inventory/InventoryWindow.h"
#include "game/screens/inventory/SkinIndicator.h"
#include "tests/game/screens/inventory/InventoryFixture.h"
#include "tests/game/screens/shop/ScreenFixture.h"

namespace game::testing {
namespace {

// New accounts own nothing (so only the default items show) and have silver to buy with.
class InventoryWindowTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so without this check the
    // window would be built on a canvas that may not exist.
    if (HasFatalFailure()) return;
    inventory = MakeInventoryWindow(*canvas);
  }
  services::backend::TitleConfig Config() override {
    auto config = services::backend::testing::ShippedConfig();
    config.initialItems.clear();
    // Only SV gets a balance, 20000, and each other currency starts at 0, so what Own buys is paid
    // for in silver.
    for (auto& currency : config.currencies) currency.initial = currency.code == "SV" ? 20000 : 0;
    return config;
  }

  SettingManager& Settings() { return *Managers::Instance()->Setting; }
  engine::GameObject& Content() { return *inventory->ItemContent; }
  engine::GameObject& Panel() { return *Child(inventory->gameObject(), "Background"); }
  engine::Color TileColor(std::string_view id) {
    auto* image = Get<engine::Image>(Content(), id);
    // A missing tile gives the clear colour instead of a null access, so the comparison in the
    // test fails and the run goes on.
    return image != nullptr ? image->color : engine::Color::Clear();
  }
  engine::Color HolderColor(const engine::Ref<engine::GameObject>& holder) {
    return holder->GetComponent<engine::Image>()->color;
  }
  // Buys through the backend manager, as the shop does.
  void Own(const char* store, const char* id) {
    bool bought = false;
    std::vector<StoreItem> entries;
    Account().GetStoreItems(store, [&](const std::vector<StoreItem>& items) { entries = items; }, {});
    // The store list arrives through a callback in a later frame. An empty list looks the same as
    // no answer, and both end in the timeout.
    ASSERT_TRUE(StepUntil([&] { return !entries.empty(); }));
    const auto entry = std::find_if(entries.begin(), entries.end(), [&](const StoreItem& e) { return e.ItemId == id; });
    ASSERT_NE(entry, entries.end());
    Account().PurchaseItem(store, *entry, [&] { bought = true; }, {});
    ASSERT_TRUE(StepUntil([&] { return bought; }));
  }
  // Lets this frame's removals happen.
  void Refresh() { Step(1); }

  InventoryWindow* inventory = nullptr;
};

TEST_F(InventoryWindowTest, NeedsASignedInPlayer) {
  inventory->Show();
  EXPECT_TRUE(Toasted("로그인이 필요합니다."));
  // The refusal has to come before the window is activated: a toast alone would not be enough.
  EXPECT_FALSE(inventory->gameObject().ActiveSelf());
}

TEST_F(InventoryWindowTest, EachTabListsTheOwnedItemsWithTheDefaultChosen) {
  SignUp("owner");
  inventory->Show();
  ASSERT_TRUE(inventory->gameObject().ActiveSelf());
  Refresh();
  struct Case {
    const char* holder;
    std::vector<std::string> tiles;
    const char* name;  // the holder's
  };
  // With nothing bought, a tab lists just its default item. The chakra tab has no default, so it
  // shows no tile and its holder has an empty name.
  const Case cases[] = {
      {"CharacterHolder", {"Yusung"}, "유성"},
      {"WeaponHolder", {"Kunai"}, "쿠나이"},
      {"TrapHolder", {"Plant"}, "식물"},
      {"ChakraHolder", {}, ""},
  };
  // The same index picks a case and its holder, so this array must keep the order of the cases
  // above.
  const std::array<const engine::Ref<engine::GameObject>*, 4> holders = {
      &inventory->CharacterHolder, &inventory->WeaponHolder, &inventory->TrapHolder, &inventory->ChakraHolder};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.holder);
    Press(Panel(), c.holder);
    // The tiles of the tab just left go only when the frame is stepped; read earlier, the list
    // could still hold them.
    Refresh();
    EXPECT_EQ(Names(Content()), c.tiles);
    for (const std::string& id : c.tiles) {
      EXPECT_EQ(TileColor(id), InventoryWindow::SELECTED_COLOR) << id << " is the current choice";
      EXPECT_EQ(SpriteOf(Content(), id + "/Image"), "Sprites/" + id);
    }
    for (std::size_t h = 0; h < holders.size(); ++h) {
      // All four holders are checked for each tab. With i = 1 only the weapon holder may have the
      // selected colour, so a highlight left on the skin holder would fail.
      EXPECT_EQ(HolderColor(*holders[h]), h == i ? InventoryWindow::SELECTED_COLOR : InventoryWindow::DEFAULT_COLOR);
    }
    EXPECT_EQ(TextOf(**holders[i], "Name"), c.name);
  }
}

TEST_F(InventoryWindowTest, ChoosingASkinStoresItAndResetsThePreview) {
  SignUp("chooser");
  Own("Character", "Mir");
  Own("Character", "Mina");
  Own("Weapon", "Sword");
  inventory->Show();
  Refresh();
  EXPECT_EQ(Names(Content()), (std::vector<std::string>{"Mina", "Mir", "Yusung"})) << "by name: 미나, 미르, 유성";
  auto* selector = Get<engine::Dropdown>(*inventory->CharacterHolder, "Dropdown");
  ASSERT_NE(selector, nullptr);
  // Moves the dropdown off its first entry, so that the 0 read after the press proves a reset and
  // not just an untouched control.
  selector->SetValue(3);
  // Counted before the press, since sign-up, purchases and opening the window may have raised the
  // event already; the press itself must add exactly one.
  const std::size_t changes = CountOf(GameEvent::CHARACTER_CHANGED);

  Press(Content(), "Mir");
  EXPECT_EQ(Settings().Skin(), "Mir");
  // Reads the stored key directly, past the setting manager, so a choice held only in memory would
  // fail here.
  EXPECT_EQ(E().Settings().GetString("skin", ""), "Mir") << "kept in the settings store";
  EXPECT_EQ(TextOf(*inventory->CharacterHolder, "Name"), "미르");
  ASSERT_TRUE(inventory->CharacterAnimator);
  EXPECT_EQ(inventory->CharacterAnimator->controller, "Animations/Shop/Mir/Mir_Shop");
  EXPECT_EQ(selector->value, 0) << "back to 대기";
  EXPECT_EQ(CountOf(GameEvent::CHARACTER_CHANGED), changes + 1);
  EXPECT_EQ(TileColor("Mir"), InventoryWindow::SELECTED_COLOR);
  EXPECT_EQ(TileColor("Mina"), InventoryWindow::DEFAULT_COLOR);
  // Yusung was the choice until the press, so this shows that the old tile loses its highlight,
  // while Mina was never chosen.
  EXPECT_EQ(TileColor("Yusung"), InventoryWindow::DEFAULT_COLOR);

  // Reopened, the window shows the choice; the weapon tab chooses a weapon the same way.
  inventory->Hide();
  inventory->Show();
  Refresh();
  EXPECT_EQ(TileColor("Mir"), InventoryWindow::SELECTED_COLOR);
  Press(Panel(), "WeaponHolder");
  Refresh();
  // The order follows the displayed names, not the ids: by id Kunai would come before Sword. The
  // skins above sort the same way by either, so this is the line that tells the two apart.
  EXPECT_EQ(Names(Content()), (std::vector<std::string>{"Sword", "Kunai"})) << "by name: 검, 쿠나이";
  Press(Content(), "Sword");
  EXPECT_EQ(Settings().Weapon(), "Sword");
  EXPECT_EQ(SpriteOf(*inventory->WeaponHolder, "Image"), "Sprites/Sword");
  EXPECT_EQ(TextOf(*inventory->WeaponHolder, "Name"), "검");
  // Choosing a weapon must leave the stored skin alone.
  EXPECT_EQ(Settings().Skin(), "Mir");
}

TEST_F(InventoryWindowTest, TheNewSkinBadgeGoesOnceTheSkinTabHasBeenSeen) {
  SignUp("badge");
  engine::GameObject* button = &engine::ui::CreateButton(*canvas, "InventoryButton", {}, "인벤토리")->gameObject();

  // Without a granted skin the badge stays hidden.
  SkinIndicator::Attach(*button);
  Step(1);
  ASSERT_NE(Child(*button, "SkinBadge"), nullptr);
  EXPECT_FALSE(Child(*button, "SkinBadge")->ActiveSelf());
  // The first button goes, with its badge, before the reward flag is set, so the second indicator
  // starts out with the flag already on.
  engine::Destroy(button);
  Step(1);

  // The window was last left on its weapon tab.
  inventory->Show();
  // The window reopens on the tab it was left on, which lets the test show it later without the
  // skin tab coming into view.
  Press(Panel(), "WeaponHolder");
  inventory->Hide();

  Settings().IsSkinRewarded = true;  // as a story first clear sets it
  button = &engine::ui::CreateButton(*canvas, "InventoryButton", {}, "인벤토리")->gameObject();
  SkinIndicator::Attach(*button);
  Step(1);
  ASSERT_NE(Child(*button, "SkinBadge"), nullptr);
  EXPECT_TRUE(Child(*button, "SkinBadge")->ActiveSelf());

  inventory->Show();  // on the weapon tab: not seen yet
  Step(2);
  EXPECT_TRUE(Child(*button, "SkinBadge")->ActiveSelf());
  EXPECT_TRUE(Settings().IsSkinRewarded);

  Press(Panel(), "CharacterHolder");
  // Gives the indicator time to see the tab and its removals time to happen; after that the badge,
  // the component and the reward flag must all be gone.
  Step(2);
  EXPECT_EQ(Child(*button, "SkinBadge"), nullptr);
  EXPECT_EQ(button->GetComponent<SkinIndicator>(), nullptr);
  EXPECT_FALSE(Settings().IsSkinRewarded);
  EXPECT_EQ(Settings().Tab, 0) << "ready for the next grant";
}

}  // namespace
}  // namespace game::testing
