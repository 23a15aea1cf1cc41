/*
 * Runs the shop: it reads the stores, fills the pages with tiles and carries a purchase from a tap
 * to the balance update. Show wakes the window and sends each store through Load, which keeps the
 * items and then calls the matching build step. A buy button copies its product into
 * selectedProduct through ShowConfirmWindow; Purchase later takes it from there, and StoreOf works
 * out which store it belongs to. Backend replies may come after the window is gone, so their
 * callbacks hold an engine::Ref and test it before touching the window.
 */
#include "game/screens/shop/ShopWindow.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/backend/NicknameRule.h"
#include "game/core/Constants.h"
#include "game/core/GameEvent.h"
#include "game/core/Managers.h"
#include "game/core/UIHelper.h"
#include "game/screens/common/ScreenServices.h"
#include "game/screens/common/WindowTemplate.h"
#include "game/screens/shop/ItemTile.h"
#include "game/screens/shop/PriceText.h"
#include "game/screens/shop/ShopLayout.h"
#include "game/screens/shop/ShopMessages.h"
#include "game/screens/shop/ShopTiles.h"
#include "game/screens/shop/SkinPreview.h"
#include "platform/localization/Localization.h"
#include "platform/toast/Toast.h"

namespace game {

namespace msg = shop_messages;

namespace {

// A linear search; N is deduced from the argument, so the skin, weapon and trap tables can differ
// in length.
template <std::size_t N>
bool InTable(const std::array<std::string_view, N>& table, std::string_view id) {
  return std::find(table.begin(), table.end(), id) != table.end();
}

// Compares the id together with the prices, so an item listed under the same id at another price
// counts as a different entry.
bool SameEntry(const StoreItem& a, const StoreItem& b) {
  return a.ItemId == b.ItemId && a.VirtualCurrencyPrices == b.VirtualCurrencyPrices;
}

// Nothing is checked here: the tile must have a child "Image" that carries a Button, as the tiles
// from ShopTiles do.
engine::UIEvent<>& PictureButton(engine::GameObject& tile) {
  return tile.transform().Find("Image")->gameObject().GetComponent<engine::Button>()->onClick;
}

// Returns null when the path leads to no child, which lets callers skip a part that the window
// lacks. The buy button lookups dereference the result directly, so a tile must have its "Button".
template <class T>
T* ChildComponent(engine::GameObject& parent, std::string_view path) {
  engine::Transform* child = parent.transform().Find(path);
  return child != nullptr ? child->gameObject().GetComponent<T>() : nullptr;
}

}  // namespace

// ---- Showing and the stores ----

void ShopWindow::Awake() {
  // The templates have to be registered before the first store arrives, because the build steps
  // instantiate tiles by template path.
  ShopTiles::Install(GetEngine());
  engine::GameObject& window = gameObject();
  GoldText = screens::PartOf<engine::Text>(window, "Background/Gold");
  SilverText = screens::PartOf<engine::Text>(window, "Background/Silver");
  // Both name lists follow the order of Tab, since the loop turns the index into a Tab: index 2
  // gives "TrapTab", "TrapPage" and Tab::Traps.
  const char* tabs[] = {"CharacterTab", "WeaponTab", "TrapTab", "MiscellTab"};
  const char* pages[] = {"CharacterPage", "WeaponPage", "TrapPage", "MiscellPage"};
  for (std::size_t i = 0; i < Pages.size(); ++i) {
    TabButtons[i] = screens::PartOf(window, "Background/" + std::string(tabs[i]));
    Pages[i] = screens::PartOf(window, "Background/" + std::string(pages[i]));
    // A copy made per pass, so each listener keeps its own tab rather than sharing the loop
    // variable.
    const Tab tab = static_cast<Tab>(i);
    screens::OnClick(window, "Background/" + std::string(tabs[i]), [this, tab] { ShowTab(tab); });
  }
  // Only the three tile pages scroll; the Miscell page, index 3, has fixed buttons and is left
  // out.
  for (engine::GameObject* page : {Pages[0].Get(), Pages[1].Get(), Pages[2].Get()}) {
    if (auto* scroll = page != nullptr ? screens::PartOf<engine::ScrollRect>(*page, "Scroll") : nullptr) {
      screens::WireScrollView(*scroll);
    }
  }
  Characters = screens::PartOf(window, "Background/CharacterPage/Scroll/Viewport/Content/Grid");
  Weapons = screens::PartOf(window, "Background/WeaponPage/Scroll/Viewport/Content/Grid");
  Traps = screens::PartOf(window, "Background/TrapPage/Scroll/Viewport/Content/Grid");
  screens::OnClick(window, "Background/Close", [this] { Hide(); });
  screens::OnClick(window, "Background/MiscellPage/change_name", [this] { ShowNewNameWindow(); });
  screens::OnClick(window, "Background/MiscellPage/exchange", [this] { ShowExchangeConfirmWindow(); });
  screens::OnClick(window, "Background/MiscellPage/remove_ads", [this] { ShowAdConfirmWindow(); });
  screens::OnClick(window, "Background/MiscellPage/FreeSilver", [this] { OnRandomBoxClicked(); });

  ConfirmWindow = screens::PartOf(window, "ConfirmWindow");
  screens::OnClick(window, "ConfirmWindow/Background/Buy", [this] { Purchase(); });
  screens::OnClick(window, "ConfirmWindow/Background/Cancel", [this] { HideConfirmWindow(); });
  NewNameWindow = screens::PartOf(window, "NewNameWindow");
  if (auto* field = screens::PartOf<engine::InputField>(window, "NewNameWindow/Background/InputField")) {
    screens::WireInputField(*field);
  }
  screens::OnClick(window, "NewNameWindow/Background/Confirm", [this] { ChangeNickName(); });
  screens::OnClick(window, "NewNameWindow/Background/Cancel", [this] { HideNewNameWindow(); });
  ExplainWindow = screens::PartOf(window, "ExplainWindow");
  if (auto* scroll = screens::PartOf<engine::ScrollRect>(window, "ExplainWindow/Background/Scroll")) {
    // The description is the content's own text, which sizes it.
    scroll->viewport = screens::PartOf<engine::RectTransform>(scroll->gameObject(), "Viewport");
    scroll->content = screens::PartOf<engine::RectTransform>(scroll->gameObject(), "Viewport/Content");
  }
  screens::OnClick(window, "ExplainWindow/Background/Confirm", [this] { HideExplainWindow(); });

  // The listener captures a bare this, so the subscription must not outlive the window; OnDestroy
  // resets it.
  userUpdated_ = platform::EventSubscription(GameEvent::USER_UPDATED, [this] { ShowBalances(); });
}

// May be called again while the window is open. Stores already read refill their pages at once,
// and those still missing are requested again, so reopening the shop is also the retry after a
// failed read.
void ShopWindow::Show() {
  gameObject().SetActive(true);  // wakes the window the first time, which finds its parts
  InitCharacters();
  InitWeapons();
  InitTraps();
  InitMiscells();
  ShowBalances();
}

// Only deactivates the window: the stores, the selected tab and the selected product stay as they
// are for the next Show.
void ShopWindow::Hide() { gameObject().SetActive(false); }

// Exactly one index matches, so Tab::Traps (2) activates Pages[2] and deactivates 0, 1 and 3.
// Missing pages or buttons are skipped, but selectedTab_ is set regardless.
void ShopWindow::ShowTab(Tab tab) {
  selectedTab_ = tab;
  for (std::size_t i = 0; i < Pages.size(); ++i) {
    const bool selected = i == static_cast<std::size_t>(tab);
    if (Pages[i]) Pages[i]->SetActive(selected);
    if (TabButtons[i]) ShopLayout::TintTab(*TabButtons[i], selected);
  }
}

// Member pointers tell Load which store to fill and which step to run afterwards, so the four
// stores share one loading path.
void ShopWindow::InitCharacters() {
  Load(CHARACTER, &ShopWindow::characterStore, msg::SKIN_STORE_FAILED, &ShopWindow::UpdateCharacters);
}

void ShopWindow::InitWeapons() {
  Load(WEAPON, &ShopWindow::weaponStore, msg::WEAPON_STORE_FAILED, &ShopWindow::UpdateWeapons);
}

void ShopWindow::InitTraps() { Load(TRAP, &ShopWindow::trapStore, msg::TRAP_STORE_FAILED, &ShopWindow::UpdateTraps); }

// Load would run the price step again for a store already read; the early return avoids that, as
// the prices stay on the fixed buttons.
void ShopWindow::InitMiscells() {
  // The special goods have fixed buttons; only their prices change with the store.
  if (miscellStore) return;
  Load(MISCELL, &ShopWindow::miscellStore, msg::MISCELL_STORE_FAILED, &ShopWindow::ShowMiscellPrices);
}

// Runs `build` at once for a store already read, otherwise asks the backend and builds from the
// reply. A failure leaves the store empty, so the next Show asks again. Two Shows before the first
// reply send two requests; the later reply then replaces the items and rebuilds the page.
void ShopWindow::Load(std::string_view storeId, Store ShopWindow::*store, std::string_view failure,
                      void (ShopWindow::*build)()) {
  if (this->*store) {
    (this->*build)();
    return;
  }
  // Without a backend the page stays as it is and no message appears.
  IBackendManager* backend = Managers::CurrentBackend();
  if (backend == nullptr) return;
  engine::Ref<ShopWindow> self = this;
  backend->GetStoreItems(
      std::string(storeId),
      [self, store, build](const std::vector<StoreItem>& items) {
        if (!self) return;
        // The items must be stored before `build` runs, because the build steps read them from the
        // member and return early while it is empty.
        self.Get()->*store = items;
        (self.Get()->*build)();
      },
      [self, failure] {
        // `failure` is a view kept until the reply; this works because the callers pass the
        // constants of shop_messages, which live as long as the program.
        if (self) platform::Toast::Show(platform::Localization::Get(failure));
      });
}

void ShopWindow::UpdateCharacters() {
  if (!characterStore || !Characters) return;
  // Old tiles go first, otherwise each further Show would add a second set of the same items.
  UIHelper::removeAllChildren(*Characters);
  for (const StoreItem& product : *characterStore) {
    // The skin store ends at the first entry that is not a skin of this game.
    if (!InTable(Constants::Skins, product.ItemId)) break;
    engine::GameObject* tile = GetEngine().Instantiate(CharacterShopTemplate, {}, 0.0f, &Characters->transform());
    // Gives up on the whole page, not just this skin; the tiles made so far remain.
    if (tile == nullptr) return;
    tile->SetName(product.ItemId);
    ItemTile::Show(*tile, product.ItemId);
    engine::GameObject& preview = tile->transform().Find("Image")->gameObject();
    SkinPreview::Load(preview, product.ItemId);
    // The id is copied into the listener because `product` refers into the store's vector, which a
    // later reply may replace.
    PictureButton(*tile).AddListener([this, id = product.ItemId] { ShowExplainWindow(id); });
    // The listener belongs to the selector it points to, so the bare pointer is not used after the
    // selector is gone. The new index is ignored here, as OnChanged reads it from the dropdown.
    if (auto* selector = ChildComponent<engine::Dropdown>(*tile, "Dropdown")) {
      selector->onValueChanged.AddListener([this, selector](int) { OnChanged(*selector); });
    }
    // Copies the whole product, since the confirmation needs the price and currency as well as the
    // id, and StoreOf later compares the prices too.
    ChildComponent<engine::Button>(*tile, "Button")->onClick.AddListener([this, product] {
      ShowConfirmWindow(product);
    });
    ItemTile::ShowPrice(*tile, product.IsGold(), product.Price());
  }
}

void ShopWindow::UpdateWeapons() {
  if (Weapons) UpdateBasicItems(*Weapons, weaponStore);
}

void ShopWindow::UpdateTraps() {
  if (Traps) UpdateBasicItems(*Traps, trapStore);
}

// Shared by the weapon and trap pages. An unread store leaves the container untouched, while a
// store read as empty clears it.
void ShopWindow::UpdateBasicItems(engine::GameObject& container, const Store& store) {
  if (!store) return;
  UIHelper::removeAllChildren(container);
  for (const StoreItem& product : *store) GenerateBasicItem(container, product);
}

// An id in neither table is skipped and the following entries still get tiles, unlike in
// UpdateCharacters, where the first unknown id ends the list. Both tables are accepted for either
// page.
void ShopWindow::GenerateBasicItem(engine::GameObject& parent, const StoreItem& product) {
  if (!InTable(Constants::Weapons, product.ItemId) && !InTable(Constants::Traps, product.ItemId)) return;
  engine::GameObject* tile = GetEngine().Instantiate(BasicShopTemplate, {}, 0.0f, &parent.transform());
  if (tile == nullptr) return;
  tile->SetName(product.ItemId);
  ItemTile::Show(*tile, product.ItemId);
  PictureButton(*tile).AddListener([this, id = product.ItemId] { ShowExplainWindow(id); });
  ChildComponent<engine::Button>(*tile, "Button")->onClick.AddListener([this, product] { ShowConfirmWindow(product); });
  ItemTile::ShowPrice(*tile, product.IsGold(), product.Price());
}

// Runs on Show, after a successful purchase, exchange or rename, and on USER_UPDATED. Without a
// backend both balances read as zero.
void ShopWindow::ShowBalances() {
  IBackendManager* backend = Managers::CurrentBackend();
  if (GoldText) GoldText->text = PriceText::Balance(backend != nullptr ? backend->Gold() : 0);
  if (SilverText) SilverText->text = PriceText::Balance(backend != nullptr ? backend->Silver() : 0);
}

// Matches by id: a good's button bears its item id as its name. A good missing from the store, or
// without a button, is passed over and the others are still priced.
void ShopWindow::ShowMiscellPrices() {
  const engine::Ref<engine::GameObject>& page = Pages[static_cast<std::size_t>(Tab::Miscell)];
  if (!page) return;
  for (std::string_view id : ShopLayout::PRICED_GOODS) {
    const StoreItem* entry = Find(miscellStore, id);
    engine::Transform* good = page->transform().Find(id);
    if (entry != nullptr && good != nullptr)
      ShopLayout::ShowGoodPrice(good->gameObject(), entry->IsGold(), entry->Price());
  }
}

// ---- Buying ----

void ShopWindow::ShowConfirmWindow(const StoreItem& product) {
  if (!ConfirmWindow) return;
  // Purchase buys whatever is stored here, so it has to be the product whose texts are filled in
  // below. Hiding the window does not clear it; the next confirmation overwrites it.
  selectedProduct = product;
  engine::GameObject& window = *ConfirmWindow;
  if (auto* message = ChildComponent<engine::Text>(window, "Background/Message")) {
    UIHelper::Localize(*message, std::string(msg::ASK_PURCHASE), {platform::Localization::Get(product.ItemId)});
  }
  if (auto* icon = ChildComponent<engine::Image>(window, "Background/MoneyImage")) {
    icon->spritePath = ItemTile::CurrencyIcon(product.IsGold());
  }
  if (auto* money = ChildComponent<engine::Text>(window, "Background/Money"))
    money->text = PriceText::Plain(product.Price());
  window.SetActive(true);
}

void ShopWindow::HideConfirmWindow() {
  if (ConfirmWindow) ConfirmWindow->SetActive(false);
}

// Searches the stores in the order listed and returns the first match; stores not yet read are
// passed over. A product whose price has changed in a store read since then matches nothing and
// yields an empty name.
std::string ShopWindow::StoreOf(const StoreItem& product) const {
  const std::pair<const Store*, std::string_view> stores[] = {
      {&characterStore, CHARACTER}, {&weaponStore, WEAPON}, {&trapStore, TRAP}, {&miscellStore, MISCELL}};
  for (const auto& [store, name] : stores) {
    if (!*store) continue;
    for (const StoreItem& entry : **store) {
      if (SameEntry(entry, product)) return std::string(name);
    }
  }
  return {};
}

// Does nothing until a product has been confirmed once. The gold exchange branches off to its own
// backend call, a product found in no store gets a toast and leaves the window open, and the rest
// is bought under its store's name.
void ShopWindow::Purchase() {
  if (!selectedProduct) return;
  // A copy, so the product stays the same for the rest of the call even if selectedProduct is
  // replaced meanwhile.
  const StoreItem product = *selectedProduct;
  const std::string store = StoreOf(product);
  // The store is checked as well as the id, so only the "exchange" of "Miscell" takes this path.
  if (store == MISCELL && product.ItemId == "exchange") {
    ExchangeGold();
    return;
  }
  if (store.empty()) {
    platform::Toast::Show(platform::Localization::Get(msg::NOT_IN_SHOP));
    return;
  }
  IBackendManager* backend = Managers::CurrentBackend();
  if (backend == nullptr) return;
  engine::Ref<ShopWindow> self = this;
  backend->PurchaseItem(
      store, product,
      [self, id = product.ItemId] {
        // The toast needs only the copied id, so the player learns of the purchase even if the
        // window has been destroyed; just the window updates depend on `self`.
        platform::Toast::Show(platform::Localization::Format(msg::PURCHASED, {platform::Localization::Get(id)}));
        if (self) {
          self->HideConfirmWindow();
          self->ShowBalances();
        }
      },
      [self] {
        // The backend manager has shown why.
        if (self) self->HideConfirmWindow();
      });
}

// Passes no product or price to the backend. Unlike Purchase, it shows the failure toast itself;
// the confirmation closes on either outcome.
void ShopWindow::ExchangeGold() {
  IBackendManager* backend = Managers::CurrentBackend();
  if (backend == nullptr) return;
  engine::Ref<ShopWindow> self = this;
  backend->ExchangeGold(
      [self] {
        platform::Toast::Show(platform::Localization::Get(msg::EXCHANGED));
        if (self) {
          self->HideConfirmWindow();
          self->ShowBalances();
        }
      },
      [self] {
        platform::Toast::Show(platform::Localization::Get(msg::EXCHANGE_FAILED));
        if (self) self->HideConfirmWindow();
      });
}

// Find gives null both when the store is unread and when it lacks the entry, so both cases ask the
// player to wait. The pointer into the store is used only for this call, and ShowConfirmWindow
// makes its own copy.
void ShopWindow::ShowExchangeConfirmWindow() {
  if (const StoreItem* entry = Find(miscellStore, "exchange")) {
    ShowConfirmWindow(*entry);
  } else {
    platform::Toast::Show(platform::Localization::Get(msg::SHOP_LOADING_WAIT));
  }
}

// Opens the same confirmation as a tile does; Purchase then buys "remove_ads" from "Miscell" like
// an ordinary item.
void ShopWindow::ShowAdConfirmWindow() {
  if (const StoreItem* entry = Find(miscellStore, "remove_ads")) {
    ShowConfirmWindow(*entry);
  } else {
    platform::Toast::Show(platform::Localization::Get(msg::SHOP_LOADING_WAIT));
  }
}

// A tap has no effect when there is no Managers instance or it has no Ad.
void ShopWindow::OnRandomBoxClicked() {
  Managers* managers = Managers::Instance();
  if (managers != nullptr && managers->Ad) managers->Ad->ShowReward();
}

// ---- The name change ----

void ShopWindow::ShowNewNameWindow() {
  // The window opens even if the store is unread; the price row is then left unchanged, and
  // ChangeNickName refuses until the entry is there.
  if (!NewNameWindow) return;
  NewNameWindow->SetActive(true);
  if (auto* field = ChildComponent<engine::InputField>(*NewNameWindow, "Background/InputField")) field->SetText("");
  if (const StoreItem* entry = Find(miscellStore, "change_name")) {
    if (auto* icon = ChildComponent<engine::Image>(*NewNameWindow, "Background/MoneyImage")) {
      // The icon is built with a clear colour, so setting the sprite alone would leave it
      // invisible.
      screens::SetColor(*icon, engine::Color::White());
      icon->spritePath = ItemTile::CurrencyIcon(entry->IsGold());
    }
    if (auto* money = ChildComponent<engine::Text>(*NewNameWindow, "Background/Money")) {
      money->text = PriceText::Plain(entry->Price());
    }
  }
}

void ShopWindow::HideNewNameWindow() {
  if (NewNameWindow) NewNameWindow->SetActive(false);
}

// Checks run from local to remote: the catalog entry, the input field, the name rule, then the
// backend. A failed check leaves the window open with the typed name in place.
void ShopWindow::ChangeNickName() {
  const StoreItem* entry = Find(miscellStore, "change_name");
  if (entry == nullptr) {
    platform::Toast::Show(platform::Localization::Get(msg::SHOP_LOADING_RETRY));
    return;
  }
  auto* field = NewNameWindow ? ChildComponent<engine::InputField>(*NewNameWindow, "Background/InputField") : nullptr;
  if (field == nullptr) return;
  const std::string name = field->text;
  // Check returns the localization key of the refusal, or nothing when the name is accepted.
  if (auto refusal = NicknameRule::Check(name)) {
    platform::Toast::Show(platform::Localization::Get(*refusal));
    return;
  }
  IBackendManager* backend = Managers::CurrentBackend();
  if (backend == nullptr) return;
  // The catalog prices the name change in gold; without a gold price the backend refuses the
  // purchase and says why.
  const auto gold = entry->VirtualCurrencyPrices.find("GD");
  // Looks the price up without inserting a key: {"GD": 500} gives 500, and an entry priced only in
  // another currency gives 0.
  const std::uint32_t price = gold != entry->VirtualCurrencyPrices.end() ? gold->second : 0;
  engine::Ref<ShopWindow> self = this;
  // Only a success callback is passed, so after a refusal nothing here closes the window and the
  // name can be edited and sent again.
  backend->ChangeNickName(name, static_cast<std::int32_t>(price), [self] {
    platform::Toast::Show(platform::Localization::Get(msg::RENAMED));
    if (self) {
      self->HideNewNameWindow();
      self->ShowBalances();
    }
  });
}

// ---- Descriptions and previews ----

void ShopWindow::ShowExplainWindow(const std::string& itemId) {
  // One window serves all the tiles, so its title and text are replaced on each opening. The
  // title's key is the item id itself, the description's is the id followed by "_Description".
  if (!ExplainWindow) return;
  if (auto* title = ChildComponent<engine::Text>(*ExplainWindow, "Background/Title")) {
    title->text = platform::Localization::Get(itemId);
  }
  if (auto* text = ChildComponent<engine::Text>(*ExplainWindow, "Background/Scroll/Viewport/Content")) {
    text->text = platform::Localization::Get(itemId + "_Description");
  }
  ExplainWindow->SetActive(true);
}

void ShopWindow::HideExplainWindow() {
  if (ExplainWindow) ExplainWindow->SetActive(false);
}

// Goes from the dropdown up to its tile and down to the sibling "Image", so both must be direct
// children of the tile. Without a parent or an Animator the change is ignored.
void ShopWindow::OnChanged(engine::Dropdown& dropdown) {
  engine::Transform* tile = dropdown.transform().Parent();
  auto* animator = tile != nullptr ? ChildComponent<engine::Animator>(tile->gameObject(), "Image") : nullptr;
  if (animator != nullptr) SkinPreview::Play(*animator, dropdown.value);
}

// ---- Lifetime ----

void ShopWindow::OnDestroy() { userUpdated_.Reset(); }

// Returns the first entry with the id, as a pointer into the store's own vector. It is valid only
// until Load replaces that store, so use it at once or copy the entry.
const StoreItem* ShopWindow::Find(const Store& store, std::string_view itemId) {
  if (!store) return nullptr;
  for (const StoreItem& entry : *store) {
    if (entry.ItemId == itemId) return &entry;
  }
  return nullptr;
}

// Lists only the two template paths as fields; the references to the window's parts are looked up
// in Awake instead.
void ShopWindow::Register(engine::ComponentRegistry& registry) {
  registry.Register<ShopWindow>("ShopWindow", [](engine::FieldList<ShopWindow>& fields) {
    fields.Add("CharacterShopTemplate", &ShopWindow::CharacterShopTemplate)
        .Add("BasicShopTemplate", &ShopWindow::BasicShopTemplate);
  });
}

}  // namespace game
