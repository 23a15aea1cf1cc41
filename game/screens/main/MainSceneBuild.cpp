#include "game/screens/main/MainSceneBuild.h"

#include <array>
#include <string>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/core/CameraHelper.h"
#include "game/core/CoreContent.h"
#include "game/core/LoadingCircle.h"
#include "game/core/ResourcePaths.h"
#include "game/ranked/RankGameWindow.h"
#include "game/screens/common/WindowTemplate.h"
#include "game/screens/inventory/InventoryWindow.h"
#include "game/screens/inventory/SkinIndicator.h"
#include "game/screens/main/FloatButtons.h"
#include "game/screens/main/MainScene.h"
#include "game/screens/main/SettingWindow.h"
#include "game/screens/ranks/ScoreWindow.h"
#include "game/screens/shop/NoSilverWindow.h"
#include "game/screens/shop/ShopWindow.h"
#include "game/screens/story_window/MapIcon.h"
#include "game/screens/story_window/StoryWindow.h"

namespace game {
namespace {

constexpr float ICON_SIZE = 260.0f;  // canvas units, a stage icon's side

// Stage icon centres of a season, from the first (bottom) to the eighth (top): a path that
// winds left and right up the screen, relative to the season's box.
constexpr std::array<engine::Vec2, 8> ICON_PATH{{{-420.0f, -650.0f},
                                                 {0.0f, -464.0f},
                                                 {420.0f, -278.0f},
                                                 {0.0f, -92.0f},
                                                 {-420.0f, 94.0f},
                                                 {0.0f, 280.0f},
                                                 {420.0f, 466.0f},
                                                 {0.0f, 652.0f}}};

}  // namespace

void BuildMenuCamera(engine::Engine& engine) {
  engine::GameObject* camera = engine.CreateObject("Main Camera");
  camera->transform().SetPosition({0.0f, 0.0f, CameraHelper::CAMERA_Z});
  camera->AddComponent<engine::Camera>();
}

engine::GameObject* BuildMenuCanvas(engine::Engine& engine, std::string name, std::string_view path) {
  engine::GameObject* canvas = engine.Instantiate(path);
  if (canvas != nullptr) canvas->SetName(std::move(name));
  return canvas;
}

MainScene* BuildMainScene(engine::Engine& engine) {
  engine.Instantiate(BOOTSTRAP_TEMPLATE);
  BuildMenuCamera(engine);
  engine::GameObject* ui = BuildMenuCanvas(engine, "MainCanvas", MAIN_CANVAS_TEMPLATE);
  // The scene wakes once the screen is built, and finds and wires its parts then.
  engine::GameObject* sceneObject = engine.CreateObject("MainScene");
  sceneObject->SetActive(false);
  auto* scene = sceneObject->AddComponent<MainScene>();
  if (ui == nullptr) return scene;  // the engine has logged why; the scene stays asleep
  scene->Canvas = ui;

  // The windows, in the order they lie over each other (the last on top).
  auto* story = screens::InstantiateWindow<StoryWindow>(*ui, StoryWindow::TEMPLATE);
  screens::InstantiateWindow(*ui, ShopWindow::TEMPLATE);
  screens::InstantiateWindow(*ui, NoSilverWindow::TEMPLATE);
  screens::InstantiateWindow(*ui, InventoryWindow::TEMPLATE);
  if (auto* buttons = screens::PartOf<FloatButtons>(*ui, "FloatButtons")) {
    buttons->rankGameWindow = screens::InstantiateWindow<RankGameWindow>(*ui, RankGameWindow::TEMPLATE);
  }
  ScoreWindow::Build(*ui);
  screens::InstantiateWindow(*ui, SettingWindow::TEMPLATE);
  screens::InstantiateWindow(*ui, SettingWindow::CREDIT_TEMPLATE);
  if (engine::GameObject* inventoryButton = screens::PartOf(*ui, "WindowButtons/InventoryButton")) {
    SkinIndicator::Attach(*inventoryButton);
  }
  scene->NewUserWindow = screens::InstantiateWindow(*ui, MainScene::NEW_USER_TEMPLATE);
  scene->LoginWindow = screens::InstantiateWindow(*ui, MainScene::LOGIN_TEMPLATE);
  scene->ExitWindow = screens::InstantiateWindow(*ui, MainScene::EXIT_TEMPLATE);
  scene->LoadingCircle = LoadingCircle::Build(*ui);

  // The icons open the story window; without it (its template refused, and logged) there are none.
  for (int season = 0; story != nullptr && season < MainScene::SEASON_COUNT; ++season) {
    engine::GameObject* box = screens::PartOf(*ui, "Season" + std::to_string(season + 1));
    for (int i = 0; box != nullptr && i < StoryMapCode::STAGES_PER_SEASON; ++i) {
      const int mapCode = season * StoryMapCode::STAGES_PER_SEASON + i + 1;
      MapIcon::Build(*box, {{0.5f, 0.5f}, ICON_PATH[static_cast<std::size_t>(i)], {ICON_SIZE, ICON_SIZE}}, mapCode,
                     *story);
    }
  }
  sceneObject->SetActive(true);
  return scene;
}

}  // namespace game
