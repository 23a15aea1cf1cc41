#include "game/screens/shop/NoSilverWindow.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "game/core/Managers.h"
#include "game/core/UIHelper.h"
#include "game/screens/common/WindowStyle.h"
#include "game/screens/shop/ItemTile.h"
#include "game/screens/shop/ShopLayout.h"

namespace game {

using screens::WindowStyle;

void NoSilverWindow::Show() { gameObject().SetActive(true); }

void NoSilverWindow::Hide() { gameObject().SetActive(false); }

void NoSilverWindow::WatchAd() {
  Managers* managers = Managers::Instance();
  if (managers != nullptr && managers->Ad) managers->Ad->ShowReward();
}

NoSilverWindow* NoSilverWindow::Build(engine::GameObject& canvas) {
  engine::GameObject* root = screens::CreateWindow(canvas, "NoSilverWindow", {1200.0f, 1000.0f});
  auto* window = root->AddComponent<NoSilverWindow>();
  engine::GameObject& panel = screens::PanelOf(*root);
  screens::CreateTitle(panel, "no_silver_title");
  screens::CreateCloseButton(panel, [window] { window->Hide(); });
  engine::Image* icon = engine::ui::CreateImage(panel, "Image", {{0.5f, 1.0f}, {0.0f, -340.0f}, {180.0f, 180.0f}},
                                                engine::Color::White());
  icon->spritePath = ItemTile::CurrencyIcon(false);
  icon->raycastTarget = false;
  UIHelper::Localize(*engine::ui::CreateText(panel, "Message", {{0.5f, 1.0f}, {0.0f, -560.0f}, {1100.0f, 200.0f}}, "",
                                             WindowStyle::BODY_SIZE),
                     "no_silver_message");
  ShopLayout::CreateAnswerButtons(
      panel, "WatchAd", "watch_ad", [window] { window->WatchAd(); }, "close", [window] { window->Hide(); });
  return window;
}

void NoSilverWindow::Register(engine::ComponentRegistry& registry) {
  registry.Register<NoSilverWindow>("NoSilverWindow", [](engine::FieldList<NoSilverWindow>&) {});
}

}  // namespace game
