#include "game/single_player/TutorialScene.h"

#include <functional>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/render/FollowCamera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "game/character/ControlNames.h"
#include "game/character/ControlsContent.h"
#include "game/character/GameController.h"
#include "game/character/KeySettingWindow.h"
#include "game/character/Ninja.h"
#include "game/core/CameraHelper.h"
#include "game/core/CoreContent.h"
#include "game/core/UIHelper.h"
#include "game/level_objects/SuccessContact.h"
#include "game/single_player/FallOutOfMap.h"
#include "game/single_player/PlaySceneBase.h"
#include "game/single_player/TutorialManager.h"
#include "game/single_player/TutorialTexts.h"

namespace game {
namespace {

using engine::Color;
namespace texts = tutorial_texts;

constexpr std::string_view NINJA_TEMPLATE = "Ninja";
const Color PANEL = Color::FromBytes(24, 30, 48, 240);
const Color GOLD = Color::FromBytes(255, 210, 80);

engine::GameObject* Window(engine::GameObject& canvas, std::string name, std::string_view titleKey, Color titleColor) {
  engine::GameObject* window = BuildPlayWindow(canvas, std::move(name), 1000.0f);
  UIHelper::Localize(*engine::ui::CreateText(window->transform().Find("Panel")->gameObject(), "Title",
                                             {{0.5f, 1.0f}, {0.0f, -130.0f}, {1100.0f, 180.0f}}, "", 110, titleColor),
                     std::string(titleKey))
      .bold = true;
  return window;
}

// A button of a window's panel, the `row`-th from the panel's bottom.
void WindowButton(engine::GameObject& window, std::string name, int row, std::string_view labelKey,
                  std::function<void()> click, Color background = Color::FromBytes(70, 110, 200)) {
  engine::GameObject& panel = window.transform().Find("Panel")->gameObject();
  engine::Button* button = engine::ui::CreateButton(
      panel, std::move(name), {{0.5f, 0.0f}, {0.0f, 130.0f + 190.0f * static_cast<float>(row)}, {800.0f, 160.0f}},
      std::string(labelKey), background);
  UIHelper::LocalizeLabel(*button, std::string(labelKey));
  button->onClick.AddListener(std::move(click));
}

void BuildWindows(engine::GameObject& canvas, TutorialManager& manager) {
  TutorialManager* m = &manager;
  const Color home = Color::FromBytes(120, 80, 80);
  const Color go = Color::FromBytes(60, 150, 90);

  engine::GameObject* pause = Window(canvas, "PauseWindow", texts::PAUSE_TITLE, Color::White());
  WindowButton(
      *pause, "Home", 0, texts::HOME, [m] { m->GoHome(); }, home);
  WindowButton(*pause, "Restart", 1, texts::RESTART, [m] { m->Restart(); });
  WindowButton(
      *pause, "Continue", 2, texts::CONTINUE, [m] { m->Continue(); }, go);
  manager.PauseWindow = pause;

  engine::GameObject* clear = Window(canvas, "ClearWindow", texts::CLEAR_TITLE, GOLD);
  WindowButton(
      *clear, "Home", 0, texts::HOME, [m] { m->GoHome(); }, go);
  WindowButton(*clear, "Restart", 1, texts::RESTART, [m] { m->Restart(); });
  manager.ClearWindow = clear;
}

// The instruction, below the key layout editor's panel (which opens in one step), its text laid
// out by the box's horizontal layout group.
void BuildMessage(engine::GameObject& canvas, TutorialManager& manager) {
  engine::Image* holder =
      engine::ui::CreateImage(canvas, "MessageHolder", {{0.5f, 1.0f}, {0.0f, -800.0f}, {1300.0f, 260.0f}}, PANEL);
  holder->raycastTarget = false;
  auto* layout = holder->gameObject().AddComponent<engine::HorizontalLayoutGroup>();
  layout->paddingLeft = layout->paddingRight = 50.0f;
  layout->paddingTop = layout->paddingBottom = 30.0f;
  layout->childAlignment = engine::TextAnchor::MiddleCenter;
  layout->childControlWidth = false;  // the message keeps the holder's width and wraps inside it
  engine::Text* message = engine::ui::CreateText(holder->gameObject(), "Message", {{0.5f, 0.5f}, {}, {1200.0f, 200.0f}},
                                                 "", 64, Color::White(), engine::TextAnchor::MiddleCenter);
  message->raycastTarget = false;
  manager.Message = message;
}

// A downward pointer; the manager hangs it above the control to use.
void BuildIndicator(engine::GameObject& canvas, TutorialManager& manager) {
  engine::Image* pointer =
      engine::ui::CreateImage(canvas, "Indicator", {{0.5f, 0.5f}, {}, {160.0f, 160.0f}}, Color::FromBytes(255, 220, 60),
                              std::string(TutorialScene::POINTER_ART));
  pointer->raycastTarget = false;
  pointer->preserveAspect = true;
  pointer->gameObject().SetActive(false);
  manager.Indicator = &pointer->gameObject();
}

// The sections "Levels/Level0", "Level1", ... in number order, each switched off until its step.
void TakeLevels(engine::GameObject& map, TutorialManager& manager) {
  engine::Transform* levels = map.transform().Find(TutorialScene::LEVELS);
  if (levels == nullptr) {
    engine::Log::Error("Tutorial: map '" + map.Name() + "' has no " + std::string(TutorialScene::LEVELS));
    return;
  }
  for (int i = 0;; ++i) {
    engine::Transform* level = levels->Find(std::string(TutorialScene::LEVEL_PREFIX) + std::to_string(i));
    if (level == nullptr) break;
    level->gameObject().SetActive(false);
    manager.Levels.emplace_back(&level->gameObject());
  }
}

void TakeSpawnPositions(engine::GameObject& map, TutorialManager& manager) {
  engine::Transform* points = map.transform().Find(TutorialScene::SPAWN_POINTS);
  if (points == nullptr) {
    engine::Log::Error("Tutorial: map '" + map.Name() + "' has no " + std::string(TutorialScene::SPAWN_POINTS));
    return;
  }
  for (engine::Transform* point : points->Children()) manager.spawnPositions.emplace_back(&point->gameObject());
}

engine::GameObject* ControlNamed(GameController* controller, std::string_view name) {
  engine::Transform* control =
      controller != nullptr ? controller->transform().Find("Controls/" + std::string(name)) : nullptr;
  return control != nullptr ? &control->gameObject() : nullptr;
}

}  // namespace

TutorialManager* TutorialScene::Build(engine::Engine& engine, std::string_view mapPath) {
  const PlaySceneBase base = BuildPlaySceneBase(engine);
  engine::GameObject* cameraObject = base.camera;
  engine::GameObject* controls = base.controls;
  GameController* controller = controls != nullptr ? controls->GetComponentInChildren<GameController>(true) : nullptr;
  KeySettingWindow* editor = controls != nullptr ? controls->GetComponentInChildren<KeySettingWindow>(true) : nullptr;

  engine::GameObject* map = engine.Instantiate(mapPath);
  if (map == nullptr) engine::Log::Error("Tutorial: map '" + std::string(mapPath) + "' could not be loaded");

  engine::GameObject* managerObject = engine.CreateObject("TutorialManager");
  managerObject->SetActive(false);  // wakes once every field is set
  auto* manager = managerObject->AddComponent<TutorialManager>();
  manager->camGO = cameraObject;
  manager->controller = controller;
  manager->keySettingWindow = editor;
  manager->slideButton = ControlNamed(controller, ControlNames::SLIDE);
  manager->jumpButton = ControlNamed(controller, ControlNames::JUMP);
  manager->weaponButton = ControlNamed(controller, ControlNames::WEAPON);
  if (map != nullptr) {
    manager->mapGO = map;
    TakeLevels(*map, *manager);
    TakeSpawnPositions(*map, *manager);
  }

  const engine::Vec3 start =
      manager->spawnPositions.empty() ? engine::Vec3{} : manager->spawnPositions.front()->transform().Position();
  if (engine::GameObject* ninja = engine.Instantiate(NINJA_TEMPLATE, {start.x, start.y, 0.0f})) {
    if (ninja->GetComponent<SuccessContactSubject>() == nullptr) ninja->AddComponent<SuccessContactSubject>();
    manager->ninja = ninja;
    // A fall off the map fails the step like any hazard.
    if (map != nullptr) map->AddComponent<FallOutOfMap>()->ninja = ninja->GetComponent<Ninja>();
  }

  engine::Canvas* canvas = engine::ui::CreateCanvas(engine, "TutorialCanvas", 20);
  engine::GameObject& ui = canvas->gameObject();
  engine::Button* pause =
      engine::ui::CreateButton(ui, "PauseButton", {{1.0f, 1.0f}, {-140.0f, -130.0f}, {170.0f, 170.0f}}, "pause_mark",
                               Color::FromBytes(40, 50, 80, 200));
  UIHelper::LocalizeLabel(*pause, "pause_mark");
  pause->onClick.AddListener([manager] { manager->Pause(); });
  BuildMessage(ui, *manager);
  BuildIndicator(ui, *manager);
  BuildWindows(ui, *manager);

  // Closing the editor in its step is how the player says the layout is done.
  if (editor != nullptr) {
    if (engine::Transform* close = editor->transform().Find("Panel/CloseButton")) {
      if (auto* button = close->gameObject().GetComponent<engine::Button>()) {
        button->onClick.AddListener([manager] { manager->Clear2Stage(); });
      }
    }
  }

  managerObject->SetActive(true);
  return manager;
}

}  // namespace game
