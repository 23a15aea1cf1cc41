#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/BackendRecords.h"
#include "platform/events/EventBus.h"

namespace engine {
class ComponentRegistry;
class Dropdown;
class GameObject;
class InputField;
class Text;
}  // namespace engine

namespace game {

// The shop of the main screen: skins, weapons and traps for gold or silver, and the special
// goods of the "Miscell" store (name change, gold exchange, ad removal) plus a rewarded video
// for free silver. The four stores are read from the backend on the first Show and kept for
// the window's life; the tiles are rebuilt on every Show. Purchases go through the backend
// manager, which shows the refusals.
class ShopWindow : public engine::Component {
 public:
  // The window, with its confirmation, name-change and description windows inside it.
  static constexpr std::string_view TEMPLATE = "UI/Windows/ShopWindow";
  static constexpr std::string_view CHARACTER = "Character", WEAPON = "Weapon", TRAP = "Trap", MISCELL = "Miscell";

  // The tabs, in their order on the window.
  enum class Tab { Characters = 0, Weapons = 1, Traps = 2, Miscell = 3 };

  std::string CharacterShopTemplate;                           // template path of a skin tile
  std::string BasicShopTemplate;                               // template path of a weapon or trap tile
  engine::Ref<engine::GameObject> Characters, Weapons, Traps;  // the tile containers
  engine::Ref<engine::GameObject> NewNameWindow, ConfirmWindow, ExplainWindow;
  std::array<engine::Ref<engine::GameObject>, 4> Pages;  // by Tab
  std::array<engine::Ref<engine::GameObject>, 4> TabButtons;
  engine::Ref<engine::Text> GoldText, SilverText;  // the balances under the title

  void Show();
  void Hide();
  void ShowTab(Tab tab);
  Tab SelectedTab() const { return selectedTab_; }

  void Purchase();
  void ExchangeGold();
  void ChangeNickName();
  void ShowNewNameWindow();
  void HideNewNameWindow();
  void ShowAdConfirmWindow();
  void ShowExchangeConfirmWindow();
  void ShowConfirmWindow(const StoreItem& product);
  void HideConfirmWindow();
  // Plays the selector's animation on the preview "Image" beside it.
  void OnChanged(engine::Dropdown& dropdown);
  void HideExplainWindow();
  // A rewarded video for silver.
  void OnRandomBoxClicked();

  const std::optional<StoreItem>& SelectedProduct() const { return selectedProduct; }
  // The stores as read, in store order; empty until read.
  const std::optional<std::vector<StoreItem>>& CharacterStore() const { return characterStore; }
  const std::optional<std::vector<StoreItem>>& MiscellStore() const { return miscellStore; }

  // Finds the parts, wires their listeners and registers the tile templates.
  void Awake() override;
  void OnDestroy() override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  using Store = std::optional<std::vector<StoreItem>>;

  void InitCharacters();
  void InitWeapons();
  void InitTraps();
  void InitMiscells();
  void UpdateCharacters();
  void UpdateWeapons();
  void UpdateTraps();
  void UpdateBasicItems(engine::GameObject& container, const Store& store);
  void GenerateBasicItem(engine::GameObject& parent, const StoreItem& product);
  void ShowExplainWindow(const std::string& itemId);
  // Reads a store (once the first read has succeeded, never again) and then runs `build`.
  void Load(std::string_view storeId, Store ShopWindow::*store, std::string_view failure, void (ShopWindow::*build)());
  void ShowBalances();
  void ShowMiscellPrices();
  // The name of the store holding `product`, or empty; "exchange" of "Miscell" is not bought.
  std::string StoreOf(const StoreItem& product) const;
  static const StoreItem* Find(const Store& store, std::string_view itemId);

  std::optional<StoreItem> selectedProduct;
  Store characterStore, weaponStore, trapStore, miscellStore;
  Tab selectedTab_ = Tab::Characters;
  platform::EventSubscription userUpdated_;
};

}  // namespace game
