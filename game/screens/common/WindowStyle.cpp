#include "game/screens/common/WindowStyle.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/UIHelper.h"

namespace game::screens {

using engine::Color;

const Color WindowStyle::DIM = Color::FromBytes(0, 0, 0, 150);
const Color WindowStyle::PANEL = Color::FromBytes(24, 30, 48, 240);
const Color WindowStyle::TILE = Color::FromBytes(44, 54, 82, 235);
const Color WindowStyle::BUTTON = Color::FromBytes(70, 110, 200);
const Color WindowStyle::CONFIRM = Color::FromBytes(60, 150, 90);
const Color WindowStyle::CANCEL = Color::FromBytes(120, 80, 80);
const Color WindowStyle::GOLD_TEXT = Color::FromBytes(255, 210, 80);
const Color WindowStyle::MUTED_TEXT = Color::FromBytes(200, 210, 230);

engine::GameObject* CreateWindow(engine::GameObject& canvas, std::string name, engine::Vec2 panelSize) {
  engine::Image* dim = engine::ui::CreateImage(canvas, std::move(name), {}, WindowStyle::DIM);
  dim->GetComponent<engine::RectTransform>()->Stretch();
  engine::ui::CreateImage(dim->gameObject(), "Background", {{0.5f, 0.5f}, {0.0f, 0.0f}, panelSize}, WindowStyle::PANEL);
  dim->gameObject().SetActive(false);
  return &dim->gameObject();
}

engine::GameObject& PanelOf(engine::GameObject& window) { return window.transform().Find("Background")->gameObject(); }

engine::Text* CreateTitle(engine::GameObject& panel, std::string key) {
  engine::Text* title = engine::ui::CreateText(panel, "Title", {{0.5f, 1.0f}, {0.0f, -120.0f}, {1000.0f, 160.0f}}, "",
                                               WindowStyle::TITLE_SIZE, WindowStyle::GOLD_TEXT);
  title->bold = true;
  title->raycastTarget = false;
  if (!key.empty()) UIHelper::Localize(*title, std::move(key));
  return title;
}

engine::Button* CreateCloseButton(engine::GameObject& panel, std::function<void()> click) {
  return CreateActionButton(panel, "Close", {{1.0f, 1.0f}, {-100.0f, -100.0f}, {130.0f, 130.0f}}, "close_mark",
                            std::move(click), WindowStyle::CANCEL);
}

engine::Button* CreateActionButton(engine::GameObject& parent, std::string name, const engine::ui::Place& place,
                                   std::string labelKey, std::function<void()> click, Color background) {
  engine::Button* button = engine::ui::CreateButton(parent, std::move(name), place, labelKey, background);
  UIHelper::LocalizeLabel(*button, std::move(labelKey)).fontSize = WindowStyle::BODY_SIZE;
  button->onClick.AddListener(std::move(click));
  return button;
}

}  // namespace game::screens
