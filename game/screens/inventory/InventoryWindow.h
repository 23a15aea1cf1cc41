#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"
#include "game/core/BackendRecords.h"

namespace engine {
class Animator;
class ComponentRegistry;
class Dropdown;
class GameObject;
class Image;
}  // namespace engine

namespace game {

// The inventory of the main screen: the chosen skin, weapon, trap and charm in four holders
// at the top (which are also the category tabs; the skin as an animated preview), and the
// owned items of the selected category as tiles below. Choosing a tile writes the choice to
// the settings store, from which every game mode reads it. The window is the template
// TEMPLATE; an item tile is the template BasicGameItem names.
class InventoryWindow : public engine::Component {
 public:
  static constexpr std::string_view TEMPLATE = "UI/Windows/InventoryWindow";
  static const engine::Color DEFAULT_COLOR;   // unselected holders and tiles
  static const engine::Color SELECTED_COLOR;  // the selected holder and the chosen tile

  std::string BasicGameItem;  // template path of an item tile ("Image", "Text", a button)
  engine::Ref<engine::GameObject> WeaponHolder, CharacterHolder, TrapHolder, ChakraHolder;
  engine::Ref<engine::GameObject> ItemContent;      // the tiles' container
  engine::Ref<engine::Animator> CharacterAnimator;  // the skin holder's preview
  Product::ItemSort selectedItem = Product::ItemSort::Characters;

  void Show();
  void Hide();
  void CharacterClicked();
  void WeaponClicked();
  void TrapClicked();
  void ChakraClicked();
  void OnCharacterDropdownChanged(engine::Dropdown& dropdown);

  // Finds the holders, the preview and the tile list and wires their listeners.
  void Awake() override;
  static void Register(engine::ComponentRegistry& registry);

 private:
  void Select(Product::ItemSort sort);
  void UpdateHolders();
  void UpdateItemScroll();
  void UpdateCharacterHolder();
  void UpdateWeaponHolder();
  void UpdateTrapHolder();
  void UpdateChakraHolder() {}  // the charm has no choice to show
  void Choose(std::size_t tile, const std::string& id);
  void MarkSkinsSeen();

  std::vector<engine::Ref<engine::Image>> tiles_;  // the tiles' backgrounds, in list order
};

}  // namespace game
