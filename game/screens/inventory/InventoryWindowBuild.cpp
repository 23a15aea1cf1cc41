// Builds the inventory window in code: the four holders (which are the tabs) and the tile
// list under them, and registers the item tile's template.
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "game/core/UIHelper.h"
#include "game/screens/common/WindowStyle.h"
#include "game/screens/inventory/InventoryWindow.h"
#include "game/screens/shop/ItemTile.h"
#include "game/screens/shop/SkinPreview.h"

namespace game {

using engine::Color;
using screens::WindowStyle;

namespace {

// The heights below add up against this panel: the holders end at -220 - 520 = -740, the list
// starts 40 lower at -780 and ends at -780 - 1780 = -2560, 40 above the bottom edge. Changing one
// of these numbers means checking the others.
constexpr engine::Vec2 PANEL_SIZE{1360.0f, 2600.0f};
constexpr engine::Vec2 TILE_SIZE{280.0f, 360.0f};  // an item tile
constexpr float HOLDERS_TOP = -220.0f;             // from the panel's top
constexpr float HOLDER_HEIGHT = 520.0f;
// One skin holder, three others and three gaps make 400 + 3 * (260 + 20) = 1240 units, which
// leaves 60 on each side of the 1360 wide panel.
constexpr float SKIN_HOLDER_WIDTH = 400.0f, HOLDER_WIDTH = 260.0f, HOLDER_GAP = 20.0f;
constexpr float LIST_TOP = -780.0f;  // from the panel's top
constexpr engine::Vec2 LIST_SIZE{1280.0f, 1780.0f};
// Four tiles take 4 * 280 = 1120 of the list's 1280 units, so 160 remain for spacing; a fifth
// column would not fit.
constexpr int COLUMNS = 4;

// The button gets no listener here, because the template knows no item yet; the click has to be
// wired on each tile made from it.
engine::GameObject* BuildItemTile(engine::Engine& engine) {
  engine::GameObject* tile = ItemTile::Create(engine, "ItemTile", TILE_SIZE, InventoryWindow::DEFAULT_COLOR);
  tile->AddComponent<engine::Button>();
  return tile;
}

// A holder: a button (the category's tab) with the category "Kind", the chosen item's
// picture "Image" and its "Name".
engine::GameObject* Holder(engine::GameObject& panel, std::string name, float left, float width, std::string kindKey,
                           float pictureSize, std::function<void()> click) {
  // Positions are centres measured from the panel's top middle, while `left` is an edge, hence the
  // half sizes: the skin holder with left -620 and width 400 is centred at x = -420, y = -480. The
  // caption stays empty because the holder carries its own texts.
  engine::Button* button = engine::ui::CreateButton(
      panel, std::move(name),
      {{0.5f, 1.0f}, {left + width / 2.0f, HOLDERS_TOP - HOLDER_HEIGHT / 2.0f}, {width, HOLDER_HEIGHT}}, "",
      InventoryWindow::DEFAULT_COLOR);
  button->onClick.AddListener(std::move(click));
  engine::GameObject& holder = button->gameObject();
  UIHelper::Localize(*engine::ui::CreateText(holder, "Kind", {{0.5f, 1.0f}, {0.0f, -45.0f}, {width - 20.0f, 70.0f}}, "",
                                             WindowStyle::SMALL_SIZE, WindowStyle::GOLD_TEXT),
                     std::move(kindKey))
      .bold = true;
  // The picture's top stays 100 below the holder's top whatever its size. With 230 it spans -100
  // to -330, and the name, centred at -370 and 70 high, begins at -335 just under it.
  engine::Image* picture = engine::ui::CreateImage(
      holder, "Image", {{0.5f, 1.0f}, {0.0f, -100.0f - pictureSize / 2.0f}, {pictureSize, pictureSize}},
      Color::White());
  picture->preserveAspect = true;
  // The picture covers much of the button, so it must not take the presses meant for the tab.
  picture->raycastTarget = false;
  engine::ui::CreateText(holder, "Name", {{0.5f, 1.0f}, {0.0f, -140.0f - pictureSize}, {width - 20.0f, 70.0f}}, "",
                         ItemTile::NAME_FONT_SIZE)
      ->wrap = false;
  return &holder;
}

}  // namespace

// The tile template is registered under the same name that BasicGameItem receives, so the two must
// change together. The listeners hold the plain window pointer, which works because their buttons
// sit inside the window's own panel and go away with it.
InventoryWindow* InventoryWindow::Build(engine::GameObject& canvas) {
  canvas.GetEngine().Templates().Register(std::string(ITEM_TILE), BuildItemTile);
  engine::GameObject* root = screens::CreateWindow(canvas, "InventoryWindow", PANEL_SIZE);
  auto* window = root->AddComponent<InventoryWindow>();
  window->BasicGameItem = std::string(ITEM_TILE);
  engine::GameObject& panel = screens::PanelOf(*root);
  screens::CreateTitle(panel, "inventory");
  screens::CreateCloseButton(panel, [window] { window->Hide(); });

  // The row is centred on the panel, so it starts at minus half its width: -1240 / 2 = -620. Each
  // step below adds a holder and a gap, giving left edges of -620, -200, 80 and 360, and the last
  // holder ends at 620.
  float left = -(SKIN_HOLDER_WIDTH + 3.0f * (HOLDER_WIDTH + HOLDER_GAP)) / 2.0f;
  window->CharacterHolder = Holder(panel, "CharacterHolder", left, SKIN_HOLDER_WIDTH, "skin", 230.0f,
                                   [window] { window->CharacterClicked(); });
  left += SKIN_HOLDER_WIDTH + HOLDER_GAP;
  window->WeaponHolder =
      Holder(panel, "WeaponHolder", left, HOLDER_WIDTH, "weapon", 200.0f, [window] { window->WeaponClicked(); });
  left += HOLDER_WIDTH + HOLDER_GAP;
  window->TrapHolder =
      Holder(panel, "TrapHolder", left, HOLDER_WIDTH, "trap", 200.0f, [window] { window->TrapClicked(); });
  left += HOLDER_WIDTH + HOLDER_GAP;
  window->ChakraHolder =
      Holder(panel, "ChakraHolder", left, HOLDER_WIDTH, "chakra", 200.0f, [window] { window->ChakraClicked(); });

  // The charm has no picture of its own to show.
  window->ChakraHolder->transform().Find("Image")->gameObject().GetComponent<engine::Image>()->color = Color::Clear();
  // Holder gives each holder a child named "Image", so the result of Find is used unchecked;
  // renaming that child would break this lookup.
  auto* preview = window->CharacterHolder->transform().Find("Image")->gameObject().GetComponent<engine::Image>();
  // Animate has to come before the next line, which reads the Animator off this picture; nothing
  // else in this function puts one there.
  SkinPreview::Animate(*preview);
  window->CharacterAnimator = preview->GetComponent<engine::Animator>();
  // The selector is anchored to the holder's bottom and spans 20 to 100 above it, which keeps it
  // below the skin's name, whose lower edge is 115 above the bottom.
  engine::Dropdown* selector = SkinPreview::CreateSelector(
      *window->CharacterHolder, {{0.5f, 0.0f}, {0.0f, 60.0f}, {SKIN_HOLDER_WIDTH - 40.0f, 80.0f}});
  // The new index is ignored; the handler gets the dropdown itself and can read the selection from
  // it.
  selector->onValueChanged.AddListener([window, selector](int) { window->OnCharacterDropdownChanged(*selector); });

  // The y position is the list's centre: -780 - 1780 / 2 = -1670.
  engine::ScrollRect* list = engine::ui::CreateScrollView(
      panel, "ItemScroll", {{0.5f, 1.0f}, {0.0f, LIST_TOP - LIST_SIZE.y / 2.0f}, LIST_SIZE});
  window->ItemContent = ItemTile::CreateGrid(*list, "ItemContent", TILE_SIZE, COLUMNS);
  return window;
}

}  // namespace game
