/*
 * Builds item tiles and fills them in. Create and CreatePriceButton lay out the parts, and the
 * other methods find them again by child name, so "Image", "Text" and "Button" must stay the same
 * on both sides. The names "Image" and "Text" occur twice: directly under the tile for the item,
 * and under "Button" for the price. A tile therefore needs Create before AddPictureButton, and
 * CreatePriceButton before ShowPrice has any effect.
 */
#include "game/screens/shop/ItemTile.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "game/core/ResourcePaths.h"
#include "game/screens/common/WindowStyle.h"
#include "game/screens/shop/PriceText.h"
#include "platform/localization/Localization.h"

namespace game {

using screens::WindowStyle;

namespace {
constexpr float TOP_MARGIN = 24.0f;      // canvas units above the picture
constexpr float BUTTON_HEIGHT = 100.0f;  // canvas units
constexpr float ICON_SIZE = 64.0f;       // canvas units
}  // namespace

engine::GameObject* ItemTile::Create(engine::Engine& engine, std::string name, engine::Vec2 size,
                                     engine::Color background) {
  engine::GameObject* root = engine.CreateObject(std::move(name));
  root->AddComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {}, size);
  root->AddComponent<engine::Image>()->color = background;

  // Anchored to the tile's top edge and placed by its centre: -24 - 240 / 2 = -144, which leaves
  // the margin of 24 above the picture.
  engine::Image* picture = engine::ui::CreateImage(
      *root, "Image", {{0.5f, 1.0f}, {0.0f, -TOP_MARGIN - PICTURE_SIZE / 2.0f}, {PICTURE_SIZE, PICTURE_SIZE}},
      engine::Color::White());
  picture->preserveAspect = true;
  picture->raycastTarget = false;
  // The name begins where the picture ends, its centre at -24 - 240 - 70 / 2 = -299. It stays on
  // one line, 20 units narrower than the tile.
  engine::ui::CreateText(
      *root, "Text",
      {{0.5f, 1.0f}, {0.0f, -TOP_MARGIN - PICTURE_SIZE - NAME_HEIGHT / 2.0f}, {size.x - 20.0f, NAME_HEIGHT}}, "",
      NAME_FONT_SIZE)
      ->wrap = false;
  return root;
}

// The id serves twice, as the sprite's name and as the localization key. A part the tile lacks is
// skipped.
void ItemTile::Show(engine::GameObject& tile, std::string_view itemId) {
  if (engine::Transform* picture = tile.transform().Find("Image")) {
    if (auto* image = picture->gameObject().GetComponent<engine::Image>())
      image->spritePath = ResourcePaths::Sprite(itemId);
  }
  if (engine::Transform* name = tile.transform().Find("Text")) {
    if (auto* text = name->gameObject().GetComponent<engine::Text>()) text->text = platform::Localization::Get(itemId);
  }
}

engine::Button& ItemTile::AddPictureButton(engine::GameObject& tile) {
  // Call this only on a tile with the "Image" child that Create makes, as the lookup is not
  // checked, and once per tile, as each call adds a Button.
  engine::GameObject& picture = tile.transform().Find("Image")->gameObject();
  picture.GetComponent<engine::Image>()->raycastTarget = true;
  return *picture.AddComponent<engine::Button>();
}

// The root must carry an Image component, as Create gives it.
engine::Image& ItemTile::Background(engine::GameObject& tile) { return *tile.GetComponent<engine::Image>(); }

void ItemTile::CreatePriceButton(engine::GameObject& tile, float width) {
  // Anchored to the tile's bottom edge: the centre at 20 + 100 / 2 = 70 leaves 20 units below the
  // button.
  engine::Button* button = engine::ui::CreateButton(
      tile, "Button", {{0.5f, 0.0f}, {0.0f, 20.0f + BUTTON_HEIGHT / 2.0f}, {width, BUTTON_HEIGHT}}, "",
      WindowStyle::CONFIRM);
  // The icon sits 20 units in from the button's left edge and takes no clicks, so they reach the
  // button behind it.
  engine::ui::CreateImage(button->gameObject(), "Image",
                          {{0.0f, 0.5f}, {20.0f + ICON_SIZE / 2.0f, 0.0f}, {ICON_SIZE, ICON_SIZE}},
                          engine::Color::White())
      ->raycastTarget = false;
  // Shifted right to clear the icon. On a button 300 wide the text is 300 - 64 - 60 = 176 wide
  // with its centre at 150 + 42 = 192, so it spans 104 to 280: 20 units after the icon's end at 84
  // and 20 before the button's edge.
  engine::ui::CreateText(button->gameObject(), "Text",
                         {{0.5f, 0.5f}, {ICON_SIZE / 2.0f + 10.0f, 0.0f}, {width - ICON_SIZE - 60.0f, BUTTON_HEIGHT}},
                         "", WindowStyle::BODY_SIZE, WindowStyle::GOLD_TEXT)
      ->bold = true;
}

void ItemTile::ShowPrice(engine::GameObject& tile, bool isGold, std::uint32_t price) {
  engine::Transform* button = tile.transform().Find("Button");
  // A tile built without a buy button simply shows no price.
  if (button == nullptr) return;
  // Searched under the button, not the tile, whose own "Image" is the item's picture.
  if (auto* icon = button->Find("Image")) {
    icon->gameObject().GetComponent<engine::Image>()->spritePath = CurrencyIcon(isGold);
  }
  if (auto* text = button->Find("Text"))
    text->gameObject().GetComponent<engine::Text>()->text = PriceText::Grouped(price);
}

std::string ItemTile::CurrencyIcon(bool isGold) { return ResourcePaths::Sprite(isGold ? "GD" : "SV"); }

}  // namespace game
