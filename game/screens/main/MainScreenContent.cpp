/*
 * Makes the menu screens known to the engine: their component types go into the global registry,
 * the ranked search is installed, and the boot and main scenes are registered by name, each with a
 * function that builds it in code. No scene is built here; a builder runs when its scene is
 * loaded.
 */
#include "game/screens/main/MainScreenContent.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "game/core/SceneNames.h"
#include "game/ranked/RankedContent.h"
#include "game/screens/inventory/InventoryComponents.h"
#include "game/screens/main/BootScene.h"
#include "game/screens/main/FloatButtons.h"
#include "game/screens/main/MainBackground.h"
#include "game/screens/main/MainScene.h"
#include "game/screens/main/MainSceneBuild.h"
#include "game/screens/main/SettingWindow.h"
#include "game/screens/main/TopBar.h"
#include "game/screens/main/UpdateWindow.h"
#include "game/screens/ranks/RanksComponents.h"
#include "game/screens/shop/ShopComponents.h"
#include "game/screens/story_window/StoryWindowComponents.h"

namespace game {

void RegisterMainComponents(engine::ComponentRegistry& registry) {
  MainScene::Register(registry);
  TopBar::Register(registry);
  FloatButtons::Register(registry);
  MainBackground::Register(registry);
  UpdateWindow::Register(registry);
  SettingWindow::Register(registry);
  BootLoader::Register(registry);
}

void InstallScreens(engine::Engine& engine) {
  engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
  RegisterMainComponents(registry);
  RegisterShopComponents(registry);
  RegisterInventoryComponents(registry);
  RegisterRanksComponents(registry);
  RegisterStoryWindowComponents(registry);
  InstallRanked(engine);  // the ranked search window the online button opens
  // The builders capture nothing and use the engine handed to them at load time, so they depend on
  // nothing local to this call. The MainScene pointer that BuildMainScene returns is dropped.
  engine.Scenes().Register(std::string(BOOT_SCENE), [](engine::Engine& e) { BuildBootScene(e); });
  engine.Scenes().Register(std::string(SceneNames::MAIN), [](engine::Engine& e) { BuildMainScene(e); });
}

}  // namespace game
