/*
 * Drives the shop window through its buttons against the test backend and compares what the player
 * sees (toasts, texts) with the account's cached balance and the server's own inventory. Most
 * tests sign up, open the shop, press buttons by path and then step frames until the expected
 * toast appears; balances are read only after that, since a purchase finishes some frames after
 * the press. Toasts stay in a history, so it is cleared wherever an earlier step could already
 * have raised the message being checked.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "game/backend/BackendMessages.h"
#include "game/screens/shop/NoSilverWindow.h"
#include "game/screens/shop/ShopMessages.h"
#include "game/screens/shop/ShopWindow.h"
#include "platform/localization/Localization.h"
#include "tests/game/screens/shop/ScreenFixture.h"

namespace game::testing {
namespace {

namespace msg = shop_messages;
namespace backend_msg = backend_messages;

// The tests below rely on what these amounts can and cannot pay for. 1500 gold covers one exchange
// at 1000 but not a second; 4000 silver covers Geumbyeol at 3,000 but not Mina at 5,000.
constexpr std::int64_t START_GOLD = 1500, START_SILVER = 4000;

// The shipped catalog; new accounts start with some money so the cached balances are true.
services::backend::TitleConfig FundedTitle() {
  auto config = services::backend::testing::ShippedConfig();
  for (auto& currency : config.currencies) currency.initial = currency.code == "GD" ? START_GOLD : START_SILVER;
  return config;
}

// The window is made inactive, so each test signs up if it needs an account and then shows the
// shop itself.
class ShopWindowTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function. Without this check the
    // window would be built on a canvas that is still null.
    if (HasFatalFailure()) return;
    shop = MakeShopWindow<ShopWindow>(*canvas);
  }
  services::backend::TitleConfig Config() override { return FundedTitle(); }

  engine::GameObject& Window() { return shop->gameObject(); }
  engine::GameObject& Confirm() { return *shop->ConfirmWindow; }
  // Opens the shop and waits until every store has its tiles or prices.
  void Open() {
    shop->Show();
    // Show returns before the stores have arrived. Waiting for all four keeps a test from pressing
    // a tile or reading a price that is not there yet.
    ASSERT_TRUE(StepUntil([&] {
      return shop->CharacterStore() && shop->MiscellStore() && !Names(*shop->Weapons).empty() &&
             !Names(*shop->Traps).empty();
    }));
  }
  // Asks to buy from a tile's button and confirms.
  void Buy(engine::GameObject& list, const std::string& id) {
    // The confirmation opens within the press itself, so no frame is stepped between the two
    // presses. Buy returns before the outcome of the purchase is known; the caller checks for the
    // toast that reports it.
    Press(list, id + "/Button");
    ASSERT_TRUE(Confirm().ActiveSelf());
    Press(Confirm(), "Background/Buy");
  }
  // Reads the server's inventory and not the account's cache, so a test can tell a real charge
  // from a change that is only displayed.
  std::int64_t Balance(const char* currency) {
    return server->GetStore().GetInventory(Account().Id()).balances.at(currency);
  }

  ShopWindow* shop = nullptr;
};

TEST_F(ShopWindowTest, TilesShowEveryStoreWithNamesCurrencyIconsAndGroupedPrices) {
  SignUp("browser");
  Open();
  // Vectors compare element by element, so the sequence of the tiles is checked as well as their
  // names.
  EXPECT_EQ(Names(*shop->Characters), (std::vector<std::string>{"Yusung", "Geumbyeol", "Mina", "NoName", "Mir",
                                                                "General", "Nene", "TheL", "Alphago"}));
  EXPECT_EQ(Names(*shop->Weapons).size(), 12u);
  EXPECT_EQ(Names(*shop->Traps), (std::vector<std::string>{"Plant", "Cloud", "Bow", "Bomb", "Light"}));
  EXPECT_TRUE(Window().ActiveSelf());

  struct Case {
    // A pointer to the list lets one table mix tiles from all three tile pages.
    engine::GameObject* list;
    const char* id;
    const char* name;
    const char* icon;
    const char* price;
  };
  const Case cases[] = {
      {shop->Characters.Get(), "Geumbyeol", "금별", "Sprites/SV", "3,000"},
      {shop->Characters.Get(), "NoName", "무명", "Sprites/GD", "500"},  // priced in both: gold
      {shop->Characters.Get(), "Alphago", "알파고", "Sprites/GD", "1,500"},
      {shop->Weapons.Get(), "Redrose", "붉은 장미", "Sprites/GD", "500"},  // priced in both: gold
      {shop->Weapons.Get(), "Ice", "얼음", "Sprites/SV", "6,000"},
      {shop->Traps.Get(), "Light", "빛", "Sprites/GD", "300"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    engine::GameObject* tile = Child(*c.list, c.id);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(TextOf(*tile, "Text"), c.name);
    EXPECT_EQ(SpriteOf(*tile, "Button/Image"), c.icon);
    EXPECT_EQ(TextOf(*tile, "Button/Text"), c.price);
  }
  EXPECT_EQ(SpriteOf(*shop->Weapons, "Ice/Image"), "Sprites/Ice");
  EXPECT_NE(Get<engine::Dropdown>(*shop->Characters, "Mina/Dropdown"), nullptr);

  // The confirmation shows the price without grouping.
  Press(*shop->Characters, "Alphago/Button");
  ASSERT_TRUE(Confirm().ActiveSelf());
  // The item's name is put in front of the fixed ending 을(를), which holds both forms of the Korean
  // object particle, so it serves names ending in a consonant or a vowel.
  EXPECT_EQ(TextOf(Confirm(), "Background/Message"), "알파고을(를) 구매하시겠습니까?");
  EXPECT_EQ(TextOf(Confirm(), "Background/Money"), "1500");
  EXPECT_EQ(SpriteOf(Confirm(), "Background/MoneyImage"), "Sprites/GD");
  // Cancel must charge nothing: the gold text at the end of this test still reads 1,500, the full
  // price of Alphago.
  Press(Confirm(), "Background/Cancel");
  EXPECT_FALSE(Confirm().ActiveSelf());

  // The picture opens the description.
  Press(Window(), "Background/WeaponTab");
  // Press refuses a button that is not on screen, so the weapon tab has to be opened first. The
  // picture is a button of its own, apart from the tile's buy button.
  Press(*shop->Weapons, "Kunai/Image");
  ASSERT_TRUE(shop->ExplainWindow->ActiveSelf());
  EXPECT_EQ(TextOf(*shop->ExplainWindow, "Background/Title"), "쿠나이");
  EXPECT_EQ(TextOf(*shop->ExplainWindow, "Background/Scroll/Viewport/Content"),
            platform::Localization::Get("Kunai_Description"));
  Press(*shop->ExplainWindow, "Background/Confirm");
  EXPECT_FALSE(shop->ExplainWindow->ActiveSelf());

  // The fourth tab: the special goods with their catalog prices, and the balances.
  Press(Window(), "Background/MiscellTab");
  EXPECT_EQ(shop->SelectedTab(), ShopWindow::Tab::Miscell);
  EXPECT_FALSE(Child(Window(), "Background/CharacterPage")->ActiveSelf());
  // Prices on this page are grouped like those on the tiles; the confirmation for the same
  // exchange entry shows 1000.
  EXPECT_EQ(TextOf(Window(), "Background/MiscellPage/change_name/Price"), "500");
  EXPECT_EQ(TextOf(Window(), "Background/MiscellPage/exchange/Price"), "1,000");
  EXPECT_EQ(TextOf(Window(), "Background/MiscellPage/remove_ads/Price"), "2,000");
  EXPECT_EQ(TextOf(Window(), "Background/Gold"), "1,500");
  EXPECT_EQ(TextOf(Window(), "Background/Silver"), "4,000");
}

TEST_F(ShopWindowTest, ASkinTileSelectorPlaysItsAnimationOnThePreview) {
  SignUp("watcher");
  Open();
  engine::GameObject* tile = Child(*shop->Characters, "Mina");
  ASSERT_NE(tile, nullptr);
  auto* preview = Get<engine::Animator>(*tile, "Image");
  auto* selector = Get<engine::Dropdown>(*tile, "Dropdown");
  ASSERT_NE(preview, nullptr);
  ASSERT_NE(selector, nullptr);
  EXPECT_EQ(preview->controller, "Animations/Shop/Mina/Mina_Shop");
  EXPECT_EQ(selector->options,
            (std::vector<std::string>{"대기", "달리기", "점프", "슬라이드", "던지기", "점프 던지기"}));
  // Same order as the selector's options, so the selected value is the index into both lists.
  const char* states[] = {"Idle", "Run", "Jump", "Slide", "Throw", "JumpThrow"};
  // Zero comes last because the preview could be idle from the start, and selecting Idle first
  // would then prove nothing. It also leaves Idle as the known state for the out-of-range check
  // below.
  for (int value : {1, 2, 3, 4, 5, 0}) {
    SCOPED_TRACE(value);
    selector->SetValue(value);
    Step(2);
    EXPECT_EQ(preview->CurrentStateName(), states[value]);
  }
  // A value outside the six sets nothing.
  selector->value = 9;
  // The value is written straight to the field and the handler called by hand, so 9 reaches
  // OnChanged whatever SetValue would do with it.
  shop->OnChanged(*selector);
  Step(2);
  EXPECT_EQ(preview->CurrentStateName(), "Idle");
}

TEST_F(ShopWindowTest, ABoughtSkinIsChargedAndOwnedAndCannotBeBoughtAgain) {
  SignUp("buyer");
  Open();
  Buy(*shop->Characters, "Geumbyeol");
  ASSERT_TRUE(StepUntil([&] { return Toasted("금별을(를) 구매했습니다"); }));
  EXPECT_FALSE(Confirm().ActiveSelf());
  // The charge has to show in three places: on the server, in the account's cache and in the
  // window's text, each 4000 - 3000 = 1000.
  EXPECT_EQ(Balance("SV"), START_SILVER - 3000);
  EXPECT_EQ(Account().Silver(), START_SILVER - 3000);
  EXPECT_EQ(TextOf(Window(), "Background/Silver"), "1,000");
  EXPECT_TRUE(OwnsOnServer("Geumbyeol"));
  // Kept in a local so that begin and end below belong to the same container even if each call
  // returns a new one.
  const auto owned = Account().Characters();
  EXPECT_NE(std::find(owned.begin(), owned.end(), "Geumbyeol"), owned.end());

  // Leaves only toasts of the second attempt in the history. With 1,000 silver left that attempt
  // is unaffordable too, yet ownership is the reason that must be reported.
  platform::Toast::ClearHistory();
  Buy(*shop->Characters, "Geumbyeol");
  // Expected right after the press, with no frame stepped, unlike the refusal for lack of money in
  // the next test.
  EXPECT_TRUE(Toasted(Localized(backend_msg::ALREADY_OWNED)));
  EXPECT_FALSE(Confirm().ActiveSelf());
  // Gives a purchase started by mistake time to show up before the balance is read.
  Settle();
  EXPECT_EQ(Balance("SV"), START_SILVER - 3000);
}

TEST_F(ShopWindowTest, APurchaseBeyondTheBalanceIsRefused) {
  SignUp("pauper");
  Open();
  Buy(*shop->Characters, "Mina");  // 5,000 silver
  // 5,000 is asked of 4,000. The answer takes some frames to arrive, hence the wait.
  ASSERT_TRUE(StepUntil([&] { return Toasted(Localized(backend_msg::INSUFFICIENT_FUNDS)); }));
  EXPECT_FALSE(Confirm().ActiveSelf());
  // Checked after the wait, when the outcome is known; asked before it, the success toast would be
  // absent in any case.
  EXPECT_FALSE(Toasted("미나을(를) 구매했습니다"));
  EXPECT_FALSE(OwnsOnServer("Mina"));
  EXPECT_EQ(Balance("SV"), START_SILVER);
  EXPECT_EQ(Account().Silver(), START_SILVER);
}

TEST_F(ShopWindowTest, TheExchangeEntryExchangesGoldForSilverInsteadOfBuyingIt) {
  SignUp("changer");
  Open();
  Press(Window(), "Background/MiscellTab");
  Press(Window(), "Background/MiscellPage/exchange");
  ASSERT_TRUE(Confirm().ActiveSelf());
  // The entry is worded like an ordinary purchase up to this point; the difference shows only
  // after Buy, in the toast and in the silver received.
  EXPECT_EQ(TextOf(Confirm(), "Background/Message"), "골드 환전을(를) 구매하시겠습니까?");
  EXPECT_EQ(TextOf(Confirm(), "Background/Money"), "1000");
  Press(Confirm(), "Background/Buy");
  ASSERT_TRUE(StepUntil([&] { return Toasted(Localized(msg::EXCHANGED)); }));
  EXPECT_FALSE(Toasted("골드 환전을(를) 구매했습니다"));
  EXPECT_FALSE(Confirm().ActiveSelf());
  EXPECT_EQ(Balance("GD"), START_GOLD - 1000);
  // 1000 gold buys 3000 silver, so 4000 becomes 7000 on the server, in the cache and, grouped, in
  // the window.
  EXPECT_EQ(Balance("SV"), START_SILVER + 3000);
  EXPECT_EQ(Account().Silver(), START_SILVER + 3000);
  EXPECT_EQ(TextOf(Window(), "Background/Silver"), "7,000");

  // 500 gold left: the second exchange is refused and changes nothing.
  Press(Window(), "Background/MiscellPage/exchange");
  Press(Confirm(), "Background/Buy");
  // The refusal raises two toasts: the exchange's own and the backend's reason, checked on the
  // next line.
  ASSERT_TRUE(StepUntil([&] { return Toasted(Localized(msg::EXCHANGE_FAILED)); }));
  EXPECT_TRUE(Toasted(Localized(backend_msg::INSUFFICIENT_FUNDS)));
  EXPECT_FALSE(Confirm().ActiveSelf());
  EXPECT_EQ(Balance("GD"), START_GOLD - 1000);
  EXPECT_EQ(Balance("SV"), START_SILVER + 3000);
}

TEST_F(ShopWindowTest, ANewNameIsCheckedBeforeAnythingIsBought) {
  SignUp("renamer");
  Open();
  Press(Window(), "Background/MiscellTab");
  auto* field = Get<engine::InputField>(*shop->NewNameWindow, "Background/InputField");
  ASSERT_NE(field, nullptr);
  // Put in before the window opens, so the check for an empty field has something to be cleared.
  field->SetText("left over");
  Press(Window(), "Background/MiscellPage/change_name");
  ASSERT_TRUE(shop->NewNameWindow->ActiveSelf());
  EXPECT_EQ(field->text, "") << "the field starts empty";

  struct Refusal {
    const char* name;
    std::string_view message;
  };
  // Each name breaks a different rule: "a b" is reported for its space, while "ab" has only
  // letters and is reported for its length.
  const Refusal refusals[] = {
      {"a b", backend_msg::NICKNAME_SPECIAL_CHARACTERS},
      {"ab", backend_msg::NICKNAME_LENGTH},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.name);
    platform::Toast::ClearHistory();
    field->SetText("");
    // The name is typed through the input queue, which needs an active field and some frames. The
    // ASSERT after it makes sure that the space in "a b" really got into the field and was not
    // dropped on the way.
    field->ActivateInputField();
    E().Input().QueueText(r.name);
    Step(2);
    ASSERT_EQ(field->text, r.name);
    Press(*shop->NewNameWindow, "Background/Confirm");
    EXPECT_TRUE(Toasted(Localized(r.message)));
    // Must be read before Settle: a call that had started and finished by then would no longer
    // count as loading.
    EXPECT_FALSE(Account().IsLoading()) << "no backend call started";
    Settle();
    EXPECT_EQ(Balance("GD"), START_GOLD);
    EXPECT_TRUE(shop->NewNameWindow->ActiveSelf());
  }

  // Set directly, as typing has been covered above. The window is still open from the last
  // refusal, so no second press on change_name is needed.
  field->SetText("새이름");
  Press(*shop->NewNameWindow, "Background/Confirm");
  ASSERT_TRUE(StepUntil([&] { return Toasted(Localized(msg::RENAMED)); }));
  EXPECT_FALSE(shop->NewNameWindow->ActiveSelf());
  EXPECT_EQ(Account().UserName(), "새이름");
  EXPECT_EQ(server->GetStore().Profile(Account().Id()).displayName, "새이름");
  EXPECT_EQ(Balance("GD"), START_GOLD - 500);
  EXPECT_EQ(TextOf(Window(), "Background/Gold"), "1,000");
}

// Neither signs up nor waits for the stores, so the video buttons have to work without both. The
// reward count is a running total: 1 after the shop's button, 2 after the other window's.
TEST_F(ShopWindowTest, FreeSilverButtonsShowARewardedVideo) {
  shop->Show();
  Press(Window(), "Background/MiscellTab");
  Press(Window(), "Background/MiscellPage/FreeSilver");
  EXPECT_EQ(RecordingAdManager::Seen().rewards, 1);

  NoSilverWindow* noSilver = MakeShopWindow<NoSilverWindow>(*canvas);
  EXPECT_FALSE(noSilver->gameObject().ActiveSelf());
  noSilver->Show();
  Press(noSilver->gameObject(), "Background/WatchAd");
  EXPECT_EQ(RecordingAdManager::Seen().rewards, 2);
  Press(noSilver->gameObject(), "Background/Cancel");
  EXPECT_FALSE(noSilver->gameObject().ActiveSelf());
}

// A catalog with a skin store whose third entry is no skin of the game, a weapon store with
// a stranger in the middle, and neither a trap nor a special-goods store.
class ShopCatalogTest : public ShopWindowTest {
 protected:
  services::backend::TitleConfig Config() override {
    auto config = FundedTitle();
    // The strangers get a full catalog entry with a price, so a tile can be left out only because
    // the game does not know the id, not because its item data is missing.
    for (const char* stranger : {"Shadow", "Shuriken"}) {
      services::backend::ItemConfig item;
      item.itemId = stranger;
      item.prices = {{"SV", 100}};
      config.items[stranger] = item;
    }
    // Mir is a known skin placed behind the stranger: its absence shows that the skin list stops
    // there. Sword, behind Shuriken, still appears, which shows that the weapon list skips.
    config.stores["Character"] = {"Yusung", "Mina", "Shadow", "Mir"};
    config.stores["Weapon"] = {"Kunai", "Shuriken", "Sword"};
    config.stores.erase("Trap");
    config.stores.erase("Miscell");
    return config;
  }
};

TEST_F(ShopCatalogTest, TilesStopAtAnUnknownSkinSkipUnknownWeaponsAndMissingStoresSaySo) {
  SignUp("catalog");
  shop->Show();
  // Waits for both failure toasts as well as the tiles, because the empty trap list checked below
  // means something only once that store has been answered.
  ASSERT_TRUE(StepUntil([&] {
    return shop->CharacterStore() && Toasted(Localized(msg::TRAP_STORE_FAILED)) &&
           Toasted(Localized(msg::MISCELL_STORE_FAILED)) && !Names(*shop->Weapons).empty();
  }));
  EXPECT_EQ(Names(*shop->Characters), (std::vector<std::string>{"Yusung", "Mina"}));
  EXPECT_EQ(Names(*shop->Weapons), (std::vector<std::string>{"Kunai", "Sword"}));
  EXPECT_TRUE(Names(*shop->Traps).empty());

  // The special goods wait for their store.
  Press(Window(), "Background/MiscellTab");
  Press(Window(), "Background/MiscellPage/exchange");
  EXPECT_TRUE(Toasted(Localized(msg::SHOP_LOADING_WAIT)));
  EXPECT_FALSE(Confirm().ActiveSelf());
  // The next press must raise the same message again, so the first one has to go.
  platform::Toast::ClearHistory();
  Press(Window(), "Background/MiscellPage/remove_ads");
  EXPECT_TRUE(Toasted(Localized(msg::SHOP_LOADING_WAIT)));
  Press(Window(), "Background/MiscellPage/change_name");
  // An acceptable name, so that Confirm gets past the name check and reaches the missing store.
  // Its message differs from the one above, so the history can stay.
  Get<engine::InputField>(*shop->NewNameWindow, "Background/InputField")->SetText("이름변경");
  Press(*shop->NewNameWindow, "Background/Confirm");
  EXPECT_TRUE(Toasted(Localized(msg::SHOP_LOADING_RETRY)));

  // A later Show reads the missing stores again.
  platform::Toast::ClearHistory();
  shop->Show();
  // The history was cleared just before, so these two toasts can come only from the second
  // reading.
  EXPECT_TRUE(StepUntil(
      [&] { return Toasted(Localized(msg::TRAP_STORE_FAILED)) && Toasted(Localized(msg::MISCELL_STORE_FAILED)); }));
}

}  // namespace
}  // namespace game::testing
