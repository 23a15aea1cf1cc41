/*
 * Wires the two buttons of the outdated-version notice, both of which end the game. The update
 * button first hands the store page's address from the deployment values to OpenUrl.
 */
#include "game/screens/main/UpdateWindow.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "game/core/Deployment.h"
#include "game/screens/common/ScreenServices.h"
#include "game/screens/common/WindowTemplate.h"
#include "game/screens/main/DesktopActions.h"

namespace game {

void UpdateWindow::Awake() {
  screens::OnClick(gameObject(), "Background/Exit", [this] { ExitGame(); });
  screens::OnClick(gameObject(), "Background/Update", [this] { GoUpdate(); });
}

void UpdateWindow::GoUpdate() {
  // The page is requested before quitting, so that the request goes out while the game still runs.
  screens::OpenUrl(Deployment::Values().storePageUrl);
  DesktopActions::Quit();
}

void UpdateWindow::ExitGame() { DesktopActions::Quit(); }

void UpdateWindow::Register(engine::ComponentRegistry& registry) { registry.Register<UpdateWindow>("UpdateWindow"); }

}  // namespace game
