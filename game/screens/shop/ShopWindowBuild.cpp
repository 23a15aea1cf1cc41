// Builds the shop window in code: the panel with its balances, tabs and pages, and the
// confirmation, name-change and description windows inside it.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "game/core/GameEvent.h"
#include "game/core/ResourcePaths.h"
#include "game/core/UIHelper.h"
#include "game/screens/common/WindowStyle.h"
#include "game/screens/shop/ItemTile.h"
#include "game/screens/shop/PriceText.h"
#include "game/screens/shop/ShopLayout.h"
#include "game/screens/shop/ShopTiles.h"
#include "game/screens/shop/ShopWindow.h"

namespace game {

using engine::Color;
using engine::ui::Place;
using screens::WindowStyle;

namespace {

// Positions are centres: with TAB_SIZE.y = 130 the tabs span -325 to -455, which leaves 25 units
// before the pages start at -480.
constexpr float TABS_Y = -390.0f;  // from the panel's top
constexpr engine::Vec2 TAB_SIZE{300.0f, 130.0f};
constexpr float PAGE_TOP = -480.0f;  // from the panel's top
constexpr engine::Vec2 PAGE_SIZE{1280.0f, 2090.0f};
constexpr engine::Vec2 GOOD_SIZE{1200.0f, 330.0f};  // a special good's button
constexpr float GOOD_ICON = 230.0f;

// The tile grid of a page: a scroll view whose content holds the grid.
engine::GameObject* TileGrid(engine::GameObject& page, engine::Vec2 cellSize) {
  // Created with an empty placement because the next line stretches it over the whole page. The
  // names "Scroll" and "Grid" are part of the paths Awake searches.
  engine::ScrollRect* scroll = engine::ui::CreateScrollView(page, "Scroll", {});
  scroll->GetComponent<engine::RectTransform>()->Stretch();
  return ItemTile::CreateGrid(*scroll, "Grid", cellSize, ShopLayout::COLUMNS);
}

// Placement is by centre, so half the height is taken off the top: -480 - 2090 / 2 = -1525.
engine::GameObject* Page(engine::GameObject& panel, std::string name) {
  return engine::ui::CreateElement(panel, std::move(name),
                                   {{0.5f, 1.0f}, {0.0f, PAGE_TOP - PAGE_SIZE.y / 2.0f}, PAGE_SIZE});
}

// A big button of a special good: its picture, name and one line on what it does; the
// priced ones show their currency and price at the right once the store is read.
// A good of the special goods' page: its name is the text of `id`, its line below that of `id` + "_Short".
void Good(engine::GameObject& page, int row, std::string_view id, std::function<void()> click) {
  // Rows are 330 high with gaps of 40, so the centres lie at -205, -575, -945 and -1315 for rows 0
  // to 3. The last button ends at -1480, inside the page height of 2090.
  const float y = -40.0f - GOOD_SIZE.y / 2.0f - static_cast<float>(row) * (GOOD_SIZE.y + 40.0f);
  // The button is named after `id`, and ShowMiscellPrices finds it by that name. Its own label is
  // empty because the title and detail are separate texts.
  engine::Button* button =
      engine::ui::CreateButton(page, std::string(id), {{0.5f, 1.0f}, {0.0f, y}, GOOD_SIZE}, "", WindowStyle::TILE);
  button->onClick.AddListener(std::move(click));
  engine::GameObject& good = button->gameObject();
  // The picture lies on top of the button, so it must not be a raycast target or it could take the
  // taps meant for the button.
  engine::ui::CreateImage(good, "Image", {{0.0f, 0.5f}, {40.0f + GOOD_ICON / 2.0f, 0.0f}, {GOOD_ICON, GOOD_ICON}},
                          Color::White())
      ->raycastTarget = false;
  good.transform().Find("Image")->gameObject().GetComponent<engine::Image>()->spritePath = ResourcePaths::Sprite(id);
  // The texts start right of the icon: 40 + 230 + 40 = 310. Their x is a centre, so the title at
  // textX + 300 with width 600 and the detail at textX + 420 with width 840 share that left edge.
  const float textX = 40.0f + GOOD_ICON + 40.0f;
  engine::Text* title = engine::ui::CreateText(good, "Text", {{0.0f, 0.5f}, {textX + 300.0f, 50.0f}, {600.0f, 110.0f}},
                                               "", 72, Color::White(), engine::TextAnchor::MiddleLeft);
  UIHelper::Localize(*title, std::string(id)).bold = true;
  UIHelper::Localize(
      *engine::ui::CreateText(good, "Detail", {{0.0f, 0.5f}, {textX + 420.0f, -70.0f}, {840.0f, 90.0f}}, "",
                              WindowStyle::SMALL_SIZE, WindowStyle::MUTED_TEXT, engine::TextAnchor::MiddleLeft),
      std::string(id) + "_Short");
  // Clear until ShowGoodPrice gives it a sprite and turns it white. "FreeSilver" is not among
  // PRICED_GOODS, so its icon stays invisible and its price empty.
  engine::ui::CreateImage(good, "Currency", {{1.0f, 0.5f}, {-330.0f, 50.0f}, {70.0f, 70.0f}}, Color::Clear())
      ->raycastTarget = false;
  engine::ui::CreateText(good, "Price", {{1.0f, 0.5f}, {-170.0f, 50.0f}, {240.0f, 90.0f}}, "", WindowStyle::BODY_SIZE,
                         WindowStyle::GOLD_TEXT, engine::TextAnchor::MiddleRight)
      ->bold = true;
}

// The price line of a window: the currency icon "MoneyImage" and the amount "Money" beside it.
void MoneyRow(engine::GameObject& panel, float y, float iconSize, int fontSize, Color iconColor) {
  // The amount's box begins at 110 - 340 / 2 = -60. An icon of 100 ends at -130 + 50 = -80,
  // leaving a gap of 20; a larger icon narrows it. The colour is the caller's choice, so a row can
  // start without a visible icon.
  engine::ui::CreateImage(panel, "MoneyImage", {{0.5f, 1.0f}, {-130.0f, y}, {iconSize, iconSize}}, iconColor)
      ->raycastTarget = false;
  engine::ui::CreateText(panel, "Money", {{0.5f, 1.0f}, {110.0f, y}, {340.0f, iconSize + 10.0f}}, "", fontSize,
                         WindowStyle::GOLD_TEXT, engine::TextAnchor::MiddleLeft)
      ->bold = true;
}

// The message and amount start empty, and ShowConfirmWindow fills them through their child names.
// The listeners hold `shop` by reference, which relies on this window being a child of the shop's
// own object.
engine::GameObject* BuildConfirmWindow(engine::GameObject& root, ShopWindow& shop) {
  engine::GameObject* window = screens::CreateWindow(root, "ConfirmWindow", {1200.0f, 900.0f});
  engine::GameObject& panel = screens::PanelOf(*window);
  screens::CreateTitle(panel, "purchase_confirm");
  engine::ui::CreateText(panel, "Message", {{0.5f, 1.0f}, {0.0f, -330.0f}, {1100.0f, 200.0f}}, "",
                         WindowStyle::BODY_SIZE);
  MoneyRow(panel, -530.0f, 100.0f, 80, Color::White());
  // Awake looks this button up as "Buy", so the name has to match there; "buy" is only the label's
  // key.
  ShopLayout::CreateAnswerButtons(
      panel, "Buy", "buy", [&shop] { shop.Purchase(); }, "cancel", [&shop] { shop.HideConfirmWindow(); });
  return window;
}

engine::GameObject* BuildNewNameWindow(engine::GameObject& root, ShopWindow& shop) {
  engine::GameObject* window = screens::CreateWindow(root, "NewNameWindow", {1200.0f, 1000.0f});
  engine::GameObject& panel = screens::PanelOf(*window);
  screens::CreateTitle(panel, "change_name");
  UIHelper::Localize(*engine::ui::CreateText(panel, "Hint", {{0.5f, 1.0f}, {0.0f, -290.0f}, {1100.0f, 100.0f}}, "",
                                             WindowStyle::SMALL_SIZE, WindowStyle::MUTED_TEXT),
                     "new_name_hint");
  engine::InputField* field =
      engine::ui::CreateInputField(panel, "InputField", {{0.5f, 1.0f}, {0.0f, -450.0f}, {1000.0f, 140.0f}}, "");
  UIHelper::LocalizePlaceholder(*field, "new_name_placeholder");
  // Limits what can be typed; ChangeNickName still runs the name rule on the result.
  field->characterLimit = 15;
  // The price of the change, once the special goods' store is read.
  MoneyRow(panel, -620.0f, 90.0f, 72, Color::Clear());
  // Neither button closes the window on confirming: ChangeNickName hides it only once the backend
  // reports success.
  ShopLayout::CreateAnswerButtons(
      panel, "Confirm", "change", [&shop] { shop.ChangeNickName(); }, "cancel", [&shop] { shop.HideNewNameWindow(); });
  return window;
}

// Nests the scroll view by hand, because here the scrolled content is a single text and not a
// grid. The title and text are empty until ShowExplainWindow sets them.
engine::GameObject* BuildExplainWindow(engine::GameObject& root, ShopWindow& shop) {
  engine::GameObject* window = screens::CreateWindow(root, "ExplainWindow", {1200.0f, 1200.0f});
  engine::GameObject& panel = screens::PanelOf(*window);
  screens::CreateTitle(panel, "");
  // "Scroll"/"Viewport"/"Content": the description is the content's own text, which sizes it.
  engine::Image* frame =
      engine::ui::CreateImage(panel, "Scroll", {{0.5f, 1.0f}, {0.0f, -620.0f}, {1080.0f, 720.0f}}, WindowStyle::TILE);
  engine::GameObject* viewport = engine::ui::CreateStretched(frame->gameObject(), "Viewport");
  viewport->AddComponent<engine::RectMask>();
  viewport->AddComponent<engine::Image>()->color = Color::Clear();
  engine::Text* content =
      engine::ui::CreateText(*viewport, "Content", {}, "", 56, Color::White(), engine::TextAnchor::UpperLeft);
  auto* contentRect = content->GetComponent<engine::RectTransform>();
  // Anchored along the viewport's top edge, the text takes its width less 60, so 1080 gives 1020
  // with 30 free on each side. With the pivot at the top, a longer description grows downwards and
  // its start stays in place.
  contentRect->anchorMin = {0.0f, 1.0f};
  contentRect->anchorMax = {1.0f, 1.0f};
  contentRect->pivot = {0.5f, 1.0f};
  contentRect->sizeDelta = {-60.0f, 0.0f};
  contentRect->anchoredPosition = {0.0f, -30.0f};
  // sizeDelta leaves the height at zero, so the fitter has to set it from the text; ScrollRect
  // needs that height to know how far to scroll.
  content->gameObject().AddComponent<engine::ContentSizeFitter>()->verticalFit = 1;
  auto* scroll = frame->gameObject().AddComponent<engine::ScrollRect>();
  scroll->viewport = viewport->GetComponent<engine::RectTransform>();
  scroll->content = contentRect;
  screens::CreateActionButton(panel, "Confirm", {{0.5f, 0.0f}, {0.0f, 130.0f}, {500.0f, 150.0f}}, "confirm",
                              [&shop] { shop.HideExplainWindow(); });
  return window;
}

// One balance under the title: the currency icon and the amount.
engine::Text* Balance(engine::GameObject& panel, std::string name, bool isGold, float x) {
  // `x` is the icon's centre. The icon ends at x + 35 and the amount begins at x + 200 - 160 = x +
  // 40, so gold at -460 fills -495 to -100 and silver at 140 fills 105 to 500.
  engine::Image* icon =
      engine::ui::CreateImage(panel, name + "Icon", {{0.5f, 1.0f}, {x, -240.0f}, {70.0f, 70.0f}}, Color::White());
  icon->spritePath = ItemTile::CurrencyIcon(isGold);
  icon->raycastTarget = false;
  return engine::ui::CreateText(panel, std::move(name), {{0.5f, 1.0f}, {x + 200.0f, -240.0f}, {320.0f, 80.0f}}, "0",
                                WindowStyle::BODY_SIZE, WindowStyle::GOLD_TEXT, engine::TextAnchor::MiddleLeft);
}

}  // namespace

// Sets two buttons side by side at the panel's bottom: centres at -260 and 260 with width 460
// leave 60 units between them. The second is named "Cancel" whatever its label key, and Awake
// finds it by that name in the confirmation and name windows.
void ShopLayout::CreateAnswerButtons(engine::GameObject& panel, std::string yesName, std::string yesLabelKey,
                                     std::function<void()> yes, std::string noLabelKey, std::function<void()> no) {
  screens::CreateActionButton(panel, std::move(yesName), {{0.5f, 0.0f}, {-260.0f, 140.0f}, {460.0f, 150.0f}},
                              std::move(yesLabelKey), std::move(yes), WindowStyle::CONFIRM);
  screens::CreateActionButton(panel, "Cancel", {{0.5f, 0.0f}, {260.0f, 140.0f}, {460.0f, 150.0f}},
                              std::move(noLabelKey), std::move(no), WindowStyle::CANCEL);
}

// A tab button without an Image is left as it is.
void ShopLayout::TintTab(engine::GameObject& tabButton, bool selected) {
  if (auto* image = tabButton.GetComponent<engine::Image>())
    image->color = selected ? WindowStyle::BUTTON : WindowStyle::TILE;
}

// Fills the "Currency" and "Price" children that Good creates, skipping one that is missing. The
// icon needs its colour as well as its sprite, because it starts out clear. Calling it again
// simply overwrites the old price.
void ShopLayout::ShowGoodPrice(engine::GameObject& good, bool isGold, std::uint32_t price) {
  if (auto* icon = good.transform().Find("Currency")) {
    auto* image = icon->gameObject().GetComponent<engine::Image>();
    image->color = Color::White();
    image->spritePath = ItemTile::CurrencyIcon(isGold);
  }
  if (auto* text = good.transform().Find("Price"))
    text->gameObject().GetComponent<engine::Text>()->text = PriceText::Grouped(price);
}

// Assembles the whole window under `canvas` and returns its component. The templates are installed
// first, and the part references are set directly as the parts are made. The stores are not read
// here; that waits for Show.
ShopWindow* ShopWindow::Build(engine::GameObject& canvas) {
  ShopTiles::Install(canvas.GetEngine());
  engine::GameObject* root = screens::CreateWindow(canvas, "ShopWindow", ShopLayout::PANEL_SIZE);
  auto* shop = root->AddComponent<ShopWindow>();
  // The build steps pass these paths to Instantiate, so they have to be set before the first Show.
  shop->CharacterShopTemplate = std::string(ShopTiles::CHARACTER_TILE);
  shop->BasicShopTemplate = std::string(ShopTiles::BASIC_TILE);
  engine::GameObject& panel = screens::PanelOf(*root);
  screens::CreateTitle(panel, "shop");
  screens::CreateCloseButton(panel, [shop] { shop->Hide(); });
  shop->GoldText = Balance(panel, "Gold", true, -460.0f);
  shop->SilverText = Balance(panel, "Silver", false, 140.0f);

  // Labels and names run parallel in the order of Tab, because the loop index is cast to Tab and
  // also indexes TabButtons.
  const char* tabLabels[] = {"skin", "weapon", "trap", "miscellaneous"};
  const char* tabNames[] = {"CharacterTab", "WeaponTab", "TrapTab", "MiscellTab"};
  for (int i = 0; i < 4; ++i) {
    // Centres the row of four around the middle: the steps of 310 put the tabs at -465, -155, 155
    // and 465.
    const float x = (static_cast<float>(i) - 1.5f) * (TAB_SIZE.x + 10.0f);
    const Tab tab = static_cast<Tab>(i);
    shop->TabButtons[static_cast<std::size_t>(i)] =
        &screens::CreateActionButton(panel, tabNames[i], {{0.5f, 1.0f}, {x, TABS_Y}, TAB_SIZE}, tabLabels[i],
                                     [shop, tab] { shop->ShowTab(tab); })
             ->gameObject();
  }

  // Skin tiles are 600 high and the other two kinds 480, so each grid gets the cell size of its
  // own tile template.
  engine::GameObject* characters = Page(panel, "CharacterPage");
  shop->Characters = TileGrid(*characters, ShopTiles::CHARACTER_TILE_SIZE);
  engine::GameObject* weapons = Page(panel, "WeaponPage");
  shop->Weapons = TileGrid(*weapons, ShopTiles::BASIC_TILE_SIZE);
  engine::GameObject* traps = Page(panel, "TrapPage");
  shop->Traps = TileGrid(*traps, ShopTiles::BASIC_TILE_SIZE);
  engine::GameObject* miscell = Page(panel, "MiscellPage");
  // The row numbers only set the vertical order; the ids tie the buttons to their texts, sprites
  // and store entries.
  Good(*miscell, 0, "change_name", [shop] { shop->ShowNewNameWindow(); });
  Good(*miscell, 1, "exchange", [shop] { shop->ShowExchangeConfirmWindow(); });
  Good(*miscell, 2, "remove_ads", [shop] { shop->ShowAdConfirmWindow(); });
  Good(*miscell, 3, "FreeSilver", [shop] { shop->OnRandomBoxClicked(); });
  // Good has already set a sprite derived from the id; this replaces it with the silver currency
  // icon.
  miscell->transform().Find("FreeSilver/Image")->gameObject().GetComponent<engine::Image>()->spritePath =
      ItemTile::CurrencyIcon(false);
  // ShowTab indexes this array by Tab, so the order here must follow the enum.
  shop->Pages = {characters, weapons, traps, miscell};

  shop->ConfirmWindow = BuildConfirmWindow(*root, *shop);
  shop->NewNameWindow = BuildNewNameWindow(*root, *shop);
  shop->ExplainWindow = BuildExplainWindow(*root, *shop);
  // Must come after Pages and TabButtons are filled: ShowTab skips empty references, and the pages
  // would otherwise all stay active on top of each other.
  shop->ShowTab(Tab::Characters);

  engine::Ref<ShopWindow> self = shop;
  // The event may arrive at any time, so the listener tests the Ref before updating the balances.
  shop->userUpdated_ = platform::EventSubscription(GameEvent::USER_UPDATED, [self] {
    if (self) self->ShowBalances();
  });
  return shop;
}

}  // namespace game
