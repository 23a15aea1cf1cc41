/*
 * Runs the inventory window: holders show what the player has equipped, and a scroll list offers
 * the items of the selected kind. Awake finds the parts and wires the clicks; Show and the holder
 * clicks then redraw the holders and the list from the settings and backend managers. A click on a
 * tile goes to Choose, which stores the id through the settings manager and refreshes just that
 * kind's holder. selectedItem ties this together: it decides which list is filled, which holder is
 * highlighted and which setting a chosen tile writes.
 */
#include "game/screens/inventory/InventoryWindow.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/GameEvent.h"
#include "game/core/Managers.h"
#include "game/core/ResourcePaths.h"
#include "game/core/UIHelper.h"
#include "game/screens/common/WindowTemplate.h"
#include "game/screens/shop/ItemTile.h"
#include "game/screens/shop/SkinPreview.h"
#include "platform/events/EventBus.h"
#include "platform/localization/Localization.h"
#include "platform/toast/Toast.h"

namespace game {

const engine::Color InventoryWindow::DEFAULT_COLOR{0.4f, 0.35f, 0.3f, 0.85f};
const engine::Color InventoryWindow::SELECTED_COLOR{0.7f, 0.65f, 0.55f, 0.85f};

namespace {

constexpr std::string_view SIGN_IN_REQUIRED = "inventory_sign_in_required";  // localization key

// Unlike screens::PartOf this logs nothing: a null parent, a missing child and a missing component
// all give null, so callers can skip a part quietly.
template <class T>
T* ChildComponent(engine::GameObject* parent, std::string_view path) {
  if (parent == nullptr) return nullptr;
  engine::Transform* child = parent->transform().Find(path);
  return child != nullptr ? child->gameObject().GetComponent<T>() : nullptr;
}

void Tint(engine::GameObject* holder, bool selected) {
  if (auto* image = holder != nullptr ? holder->GetComponent<engine::Image>() : nullptr) {
    image->color = selected ? InventoryWindow::SELECTED_COLOR : InventoryWindow::DEFAULT_COLOR;
  }
}

// The holder's picture and name for an item id.
void ShowInHolder(engine::GameObject* holder, std::string_view id) {
  // One id serves twice: the sprite path is made from it here, and the next line uses it as the
  // localization key of the name.
  if (auto* image = ChildComponent<engine::Image>(holder, "Image")) image->spritePath = ResourcePaths::Sprite(id);
  if (auto* name = ChildComponent<engine::Text>(holder, "Name")) name->text = platform::Localization::Get(id);
}

}  // namespace

void InventoryWindow::Awake() {
  engine::GameObject& window = gameObject();
  CharacterHolder = screens::PartOf(window, "Background/CharacterHolder");
  WeaponHolder = screens::PartOf(window, "Background/WeaponHolder");
  TrapHolder = screens::PartOf(window, "Background/TrapHolder");
  ChakraHolder = screens::PartOf(window, "Background/ChakraHolder");
  ItemContent = screens::PartOf(window, "Background/ItemScroll/Viewport/Content/ItemContent");
  CharacterAnimator = screens::PartOf<engine::Animator>(window, "Background/CharacterHolder/Image");
  if (auto* list = screens::PartOf<engine::ScrollRect>(window, "Background/ItemScroll")) screens::WireScrollView(*list);
  if (auto* selector = screens::PartOf<engine::Dropdown>(window, "Background/CharacterHolder/Dropdown")) {
    screens::WireDropdown(*selector);
    // Filled before the listener is added, so filling the selector cannot start an animation
    // through OnCharacterDropdownChanged.
    SkinPreview::FillSelector(*selector);
    // The index passed to the listener is ignored; OnCharacterDropdownChanged reads the selector's
    // own value instead.
    selector->onValueChanged.AddListener([this, selector](int) { OnCharacterDropdownChanged(*selector); });
  }
  screens::OnClick(window, "Background/Close", [this] { Hide(); });
  screens::OnClick(window, "Background/CharacterHolder", [this] { CharacterClicked(); });
  screens::OnClick(window, "Background/WeaponHolder", [this] { WeaponClicked(); });
  screens::OnClick(window, "Background/TrapHolder", [this] { TrapClicked(); });
  screens::OnClick(window, "Background/ChakraHolder", [this] { ChakraClicked(); });
}

// The click sounds even when the window then does not open: a player who is not signed in gets a
// toast, and the window stays as it was.
void InventoryWindow::Show() {
  Managers* managers = Managers::Instance();
  if (managers == nullptr) return;
  if (managers->Setting) managers->Setting->PlaySound("Click");
  if (!managers->Backend || !managers->Backend->IsLogin()) {
    platform::Toast::Show(platform::Localization::Get(SIGN_IN_REQUIRED));
    return;
  }
  gameObject().SetActive(true);  // wakes the window the first time, which finds its parts
  UpdateHolders();
  UpdateItemScroll();
  // Has to follow SetActive, since MarkSkinsSeen does nothing while the window is inactive.
  MarkSkinsSeen();
}

void InventoryWindow::Hide() { gameObject().SetActive(false); }

void InventoryWindow::CharacterClicked() {
  Select(Product::ItemSort::Characters);
  // Select has to run first, because MarkSkinsSeen acts only when selectedItem is already
  // Characters.
  MarkSkinsSeen();
}
void InventoryWindow::WeaponClicked() { Select(Product::ItemSort::Weapons); }
void InventoryWindow::TrapClicked() { Select(Product::ItemSort::Traps); }
void InventoryWindow::ChakraClicked() { Select(Product::ItemSort::Chakras); }

// There is no early return for the kind already selected, so clicking its holder again reads the
// item list and settings afresh.
void InventoryWindow::Select(Product::ItemSort sort) {
  selectedItem = sort;
  UpdateHolders();
  UpdateItemScroll();
}

// The new-skin badge (SkinIndicator) goes away once the player has looked at the skins:
// opening the inventory on its skin tab, or switching to that tab, while a granted skin is
// unseen sets the settings store's Tab to 1, which the badge reads.
void InventoryWindow::MarkSkinsSeen() {
  Managers* managers = Managers::Instance();
  if (managers == nullptr || !managers->Setting || !gameObject().ActiveInHierarchy()) return;
  if (selectedItem == Product::ItemSort::Characters && managers->Setting->IsSkinRewarded) managers->Setting->Tab = 1;
}

void InventoryWindow::UpdateHolders() {
  UpdateCharacterHolder();
  UpdateWeaponHolder();
  UpdateTrapHolder();
  UpdateChakraHolder();
  // selectedItem holds one kind at a time, so at most one holder gets SELECTED_COLOR; with Default
  // none does.
  Tint(CharacterHolder.Get(), selectedItem == Product::ItemSort::Characters);
  Tint(WeaponHolder.Get(), selectedItem == Product::ItemSort::Weapons);
  Tint(TrapHolder.Get(), selectedItem == Product::ItemSort::Traps);
  Tint(ChakraHolder.Get(), selectedItem == Product::ItemSort::Chakras);
}

void InventoryWindow::UpdateCharacterHolder() {
  Managers* managers = Managers::Instance();
  if (managers == nullptr || !managers->Setting || !CharacterHolder) return;
  const std::string skin = managers->Setting->Skin();
  if (engine::Transform* preview = CharacterHolder->transform().Find("Image"))
    SkinPreview::Load(preview->gameObject(), skin);
  // Puts the selector back to its first entry, so that a choice made for the previous skin does
  // not stay beside the new preview.
  if (auto* selector = ChildComponent<engine::Dropdown>(CharacterHolder.Get(), "Dropdown")) selector->SetValue(0);
  if (auto* name = ChildComponent<engine::Text>(CharacterHolder.Get(), "Name"))
    name->text = platform::Localization::Get(skin);
  // Raised at each refresh of this holder, so opening the window or switching tabs raises it too,
  // even when the skin is unchanged. Listeners must cope with repeats.
  platform::EventBus::Broadcast(GameEvent::CHARACTER_CHANGED);
}

void InventoryWindow::UpdateWeaponHolder() {
  Managers* managers = Managers::Instance();
  if (managers != nullptr && managers->Setting) ShowInHolder(WeaponHolder.Get(), managers->Setting->Weapon());
}

void InventoryWindow::UpdateTrapHolder() {
  Managers* managers = Managers::Instance();
  if (managers != nullptr && managers->Setting) ShowInHolder(TrapHolder.Get(), managers->Setting->Trap());
}

void InventoryWindow::UpdateItemScroll() {
  if (!ItemContent) return;
  UIHelper::removeAllChildren(*ItemContent);
  // tiles_ has to be emptied together with the content: Choose finds a tile by its position here,
  // and the new tiles count from 0 again.
  tiles_.clear();
  Managers* managers = Managers::Instance();
  // The old tiles are already gone at this point, so without the managers the list stays empty
  // rather than showing outdated items.
  if (managers == nullptr || !managers->Backend || !managers->Setting) return;
  std::vector<std::string> ids;
  std::string current;
  switch (selectedItem) {
    case Product::ItemSort::Characters:
      ids = managers->Backend->Characters();
      current = managers->Setting->Skin();
      break;
    case Product::ItemSort::Weapons:
      ids = managers->Backend->Weapons();
      current = managers->Setting->Weapon();
      break;
    case Product::ItemSort::Traps:
      ids = managers->Backend->Traps();
      current = managers->Setting->Trap();
      break;
    // No ids are gathered for these kinds, so the loop below adds nothing and the list stays
    // empty.
    case Product::ItemSort::Chakras:
    case Product::ItemSort::Default:
      break;
  }
  for (const std::string& id : ids) {
    engine::GameObject* tile = GetEngine().Instantiate(BasicGameItem, {}, 0.0f, &ItemContent->transform());
    // Stops at the first tile that cannot be built; tiles made before it stay in the list and keep
    // working.
    if (tile == nullptr) return;
    tile->SetName(id);
    // Taken before push_back, so it is the new tile's own position: the third tile gets index 2.
    const std::size_t index = tiles_.size();
    tiles_.push_back(&ItemTile::Background(*tile));
    ItemTile::Background(*tile).color = id == current ? SELECTED_COLOR : DEFAULT_COLOR;
    ItemTile::Show(*tile, id);
    // The id is captured by value, because the loop's reference points into ids, which is gone by
    // the time a click arrives.
    tile->GetComponent<engine::Button>()->onClick.AddListener([this, index, id] { Choose(index, id); });
  }
}

// Recolours the existing tiles instead of rebuilding the list. A rebuild would remove the clicked
// tile while its listener is still running, and id refers to the copy that listener holds.
void InventoryWindow::Choose(std::size_t tile, const std::string& id) {
  for (std::size_t i = 0; i < tiles_.size(); ++i) {
    // With five tiles and tile = 2, the third gets SELECTED_COLOR and the other four
    // DEFAULT_COLOR. An entry that tests as null is skipped but keeps its position, so the indexes
    // stay right.
    if (tiles_[i]) tiles_[i]->color = i == tile ? SELECTED_COLOR : DEFAULT_COLOR;
  }
  Managers* managers = Managers::Instance();
  if (managers == nullptr || !managers->Setting) return;
  switch (selectedItem) {
    case Product::ItemSort::Characters:
      managers->Setting->SetSkin(id);
      // Runs after SetSkin, because the holder reads the skin back from the settings manager
      // rather than taking the id.
      UpdateCharacterHolder();
      break;
    case Product::ItemSort::Weapons:
      managers->Setting->SetWeapon(id);
      UpdateWeaponHolder();
      break;
    case Product::ItemSort::Traps:
      managers->Setting->SetTrap(id);
      UpdateTrapHolder();
      break;
    case Product::ItemSort::Chakras:
    case Product::ItemSort::Default:
      break;
  }
}

// Plays the chosen entry on the animator of the character holder's picture, which Awake looked up;
// when that lookup found nothing, a new choice has no visible effect.
void InventoryWindow::OnCharacterDropdownChanged(engine::Dropdown& dropdown) {
  if (CharacterAnimator) SkinPreview::Play(*CharacterAnimator, dropdown.value);
}

// BasicGameItem, the one field listed, holds the path of the tile template that UpdateItemScroll
// instantiates. The window's parts are not listed, since Awake finds them by path.
void InventoryWindow::Register(engine::ComponentRegistry& registry) {
  registry.Register<InventoryWindow>("InventoryWindow", [](engine::FieldList<InventoryWindow>& fields) {
    fields.Add("BasicGameItem", &InventoryWindow::BasicGameItem);
  });
}

}  // namespace game
