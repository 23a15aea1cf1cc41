/*
 * Puts the tutorial scene together around a map and hands its parts to the manager. Build creates
 * the shared base and the map first, because the sections, the start positions and the ninja's
 * place come from them; the ninja, the canvas and the editor's close button follow. The manager's
 * object stays inactive during all this and is switched on last. Missing parts leave empty
 * references or shorter lists, and the build carries on to the end.
 */
#include "game/single_player/TutorialScene.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/character/ControlNames.h"
#include "game/character/GameController.h"
#include "game/character/KeySettingWindow.h"
#include "game/character/Ninja.h"
#include "game/level_objects/SuccessContact.h"
#include "game/screens/common/WindowTemplate.h"
#include "game/single_player/FallOutOfMap.h"
#include "game/single_player/PlaySceneBase.h"
#include "game/single_player/TutorialManager.h"

namespace game {
namespace {

constexpr std::string_view NINJA_TEMPLATE = "Ninja";

// Hands the canvas's parts to the manager and wires the buttons to it; the windows are built
// from their templates over the canvas's own parts.
void WireCanvas(engine::GameObject& ui, TutorialManager& manager) {
  // The click handlers copy this pointer and do not own the manager, which therefore has to
  // outlive the buttons.
  TutorialManager* m = &manager;
  screens::OnClick(ui, "PauseButton", [m] { m->Pause(); });
  manager.Message = screens::PartOf<engine::Text>(ui, "MessageHolder/Message");
  manager.Indicator = screens::PartOf(ui, "Indicator");

  if (engine::GameObject* pause = screens::InstantiateWindow(ui, TutorialScene::PAUSE_WINDOW)) {
    screens::OnClick(*pause, "Panel/Home", [m] { m->GoHome(); });
    screens::OnClick(*pause, "Panel/Restart", [m] { m->Restart(); });
    screens::OnClick(*pause, "Panel/Continue", [m] { m->Continue(); });
    manager.PauseWindow = pause;
  }
  // This window offers no way to continue: from here the player goes home or starts the tutorial
  // over.
  if (engine::GameObject* clear = screens::InstantiateWindow(ui, TutorialScene::CLEAR_WINDOW)) {
    screens::OnClick(*clear, "Panel/Home", [m] { m->GoHome(); });
    screens::OnClick(*clear, "Panel/Restart", [m] { m->Restart(); });
    manager.ClearWindow = clear;
  }
}

// The sections "Levels/Level0", "Level1", ... in number order, each switched off until its step.
void TakeLevels(engine::GameObject& map, TutorialManager& manager) {
  engine::Transform* levels = map.transform().Find(TutorialScene::LEVELS);
  if (levels == nullptr) {
    engine::Log::Error("Tutorial: map '" + map.Name() + "' has no " + std::string(TutorialScene::LEVELS));
    return;
  }
  // The first missing number ends the search, so a map with Level0, Level1 and Level3 gives two
  // sections. The position in the list is the number in the name, which the manager relies on when
  // it picks a section by index.
  for (int i = 0;; ++i) {
    engine::Transform* level = levels->Find(std::string(TutorialScene::LEVEL_PREFIX) + std::to_string(i));
    if (level == nullptr) break;
    level->gameObject().SetActive(false);
    manager.Levels.emplace_back(&level->gameObject());
  }
}

// Takes the points in child order without looking at their names, so the first child serves step
// 0, the second step 1 and so on. Reordering them in the map moves the starts to other steps.
void TakeSpawnPositions(engine::GameObject& map, TutorialManager& manager) {
  engine::Transform* points = map.transform().Find(TutorialScene::SPAWN_POINTS);
  if (points == nullptr) {
    engine::Log::Error("Tutorial: map '" + map.Name() + "' has no " + std::string(TutorialScene::SPAWN_POINTS));
    return;
  }
  for (engine::Transform* point : points->Children()) manager.spawnPositions.emplace_back(&point->gameObject());
}

// Gives null when there is no controller or no such control under it; the manager then hides its
// pointer for that step.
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
  // The base may come without controls, in which case controller, editor and the three pointer
  // targets all stay null.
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

  // Without start positions the ninja is created at the origin. Otherwise this is the place where
  // step 0 puts it again.
  const engine::Vec3 start =
      manager->spawnPositions.empty() ? engine::Vec3{} : manager->spawnPositions.front()->transform().Position();
  if (engine::GameObject* ninja = engine.Instantiate(NINJA_TEMPLATE, {start.x, start.y, 0.0f})) {
    // Added only when the template does not bring its own, so the ninja does not end up with two.
    if (ninja->GetComponent<SuccessContactSubject>() == nullptr) ninja->AddComponent<SuccessContactSubject>();
    manager->ninja = ninja;
    // A fall off the map fails the step like any hazard.
    if (map != nullptr) map->AddComponent<FallOutOfMap>()->ninja = ninja->GetComponent<Ninja>();
  }

  if (engine::GameObject* ui = engine.Instantiate(CANVAS)) WireCanvas(*ui, *manager);  // null: logged

  // Closing the editor in its step is how the player says the layout is done.
  if (editor != nullptr)
    screens::OnClick(editor->gameObject(), "Panel/CloseButton", [manager] { manager->Clear2Stage(); });

  // Awake gives the ninja its controller and logs an error when there is no ninja, so the object
  // may be activated only after both are set.
  managerObject->SetActive(true);
  return manager;
}

}  // namespace game
