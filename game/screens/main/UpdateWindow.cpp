#include "game/screens/main/UpdateWindow.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Deployment.h"
#include "game/core/UIHelper.h"
#include "game/screens/common/ScreenServices.h"
#include "game/screens/common/WindowStyle.h"
#include "game/screens/main/DesktopActions.h"

namespace game {
namespace {

using screens::WindowStyle;

constexpr int UI_LAYER = 5;

engine::GameObject* BuildUpdateWindow(engine::Engine& engine) {
  // The template's root is the window itself: the veil over the whole canvas.
  engine::GameObject* root = engine.CreateObject("UpdateWindow");
  root->SetLayer(UI_LAYER);
  root->AddComponent<engine::RectTransform>()->Stretch();
  root->AddComponent<engine::Image>()->color = WindowStyle::DIM;
  auto* window = root->AddComponent<UpdateWindow>();

  engine::GameObject& panel =
      engine::ui::CreateImage(*root, "Background", {{0.5f, 0.5f}, {}, {1200.0f, 900.0f}}, WindowStyle::PANEL)
          ->gameObject();
  screens::CreateTitle(panel, "update_title");
  engine::Text* body = engine::ui::CreateText(panel, "Content", {{0.5f, 0.5f}, {0.0f, 60.0f}, {1040.0f, 320.0f}}, "",
                                              WindowStyle::BODY_SIZE, WindowStyle::MUTED_TEXT);
  UIHelper::Localize(*body, "update_message");
  body->lineSpacing = 1.3f;
  screens::CreateActionButton(
      panel, "Exit", {{0.5f, 0.0f}, {-270.0f, 150.0f}, {460.0f, 160.0f}}, "exit", [window] { window->ExitGame(); },
      WindowStyle::CANCEL);
  screens::CreateActionButton(
      panel, "Update", {{0.5f, 0.0f}, {270.0f, 150.0f}, {460.0f, 160.0f}}, "update", [window] { window->GoUpdate(); },
      WindowStyle::CONFIRM);
  return root;
}

}  // namespace

void UpdateWindow::GoUpdate() {
  screens::OpenUrl(Deployment::Values().storePageUrl);
  DesktopActions::Quit();
}

void UpdateWindow::ExitGame() { DesktopActions::Quit(); }

void UpdateWindow::Register(engine::ComponentRegistry& registry) { registry.Register<UpdateWindow>("UpdateWindow"); }

void UpdateWindow::Install(engine::Engine& engine) {
  engine.Templates().Register(std::string(TEMPLATE), BuildUpdateWindow);
}

}  // namespace game
