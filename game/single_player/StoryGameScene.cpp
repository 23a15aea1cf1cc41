/*
 * Assembles the story stage scene in code and returns its manager. Build starts with the shared
 * play base, adds the canvas and the manager, and then joins the two: the canvas gives the manager
 * its texts and windows, and each button calls back into the manager. The reward effects hang
 * below the manager's own object. Nothing here loads a map or starts the run.
 */
#include "game/single_player/StoryGameScene.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "game/core/UnscaledTimeParticle.h"
#include "game/screens/common/WindowTemplate.h"
#include "game/single_player/PlaySceneBase.h"
#include "game/single_player/StoryGameManager.h"
#include "game/single_player/StorySettings.h"

namespace game {
namespace {

using engine::Color;

// Builds a hidden one-shot effect: a named holder under the manager with the emitting particle
// object below it. One play emits 60 particles at once and 40 a second for 2 seconds, so about 140
// in all.
engine::GameObject* Effect(engine::Engine& engine, engine::GameObject& manager, std::string_view name, Color color) {
  engine::GameObject* effect = engine.CreateObject(std::string(name), &manager.transform());
  engine::GameObject* particle =
      engine.CreateObject(std::string(StoryGameManager::EFFECT_PARTICLE), &effect->transform());
  auto* system = particle->AddComponent<engine::ParticleSystem>();
  system->playOnAwake = false;
  system->looping = false;
  system->duration = 2.0f;
  system->emissionRate = 40.0f;
  system->bursts = {{0.0f, 60.0f}};
  system->startColor = color;
  // Same colour with alpha 0, so particles fade out over their life instead of vanishing at full
  // strength.
  system->endColor = Color(color.r, color.g, color.b, 0.0f);
  system->direction = {0.0f, -1.0f};
  system->spreadAngle = 90.0f;
  system->shapeRadius = 2.5f;
  system->startSpeed = 1.5f;
  system->startLifetime = 3.0f;
  system->startSize = 0.2f;
  system->gravity = 1.0f;
  system->sortingOrder = 50;
  // The cleared state runs at time scale 0, where a system driven by scaled time would stand
  // still.
  particle->AddComponent<UnscaledTimeParticle>();
  // Only the holder is switched off. The particle object below keeps its own active flag, so
  // activating the holder is enough to bring both up.
  effect->SetActive(false);
  return effect;
}

// Hands the canvas's parts to the manager and wires the buttons to it; the windows are
// built from their templates over the canvas's own parts.
void WireCanvas(engine::GameObject& ui, StoryGameManager& manager) {
  // The click handlers copy this pointer and outlive the call, so the manager must exist for as
  // long as the buttons can be pressed.
  StoryGameManager* m = &manager;
  manager.Timer = screens::PartOf<engine::Text>(ui, "Timer");
  manager.blindPanel = screens::PartOf<engine::Animator>(ui, "BlindPanel");
  screens::OnClick(ui, "PauseButton", [m] { m->Pause(); });

  manager.startWindow = screens::InstantiateWindow(ui, StoryGameScene::START_WINDOW);

  // Each window is wired on its own: one that can't be built leaves its manager field unset, and
  // the others still work.
  if (engine::GameObject* pause = screens::InstantiateWindow(ui, StoryGameScene::PAUSE_WINDOW)) {
    screens::OnClick(*pause, "Panel/Home", [m] { m->GoHome(); });
    screens::OnClick(*pause, "Panel/KeySetting", [m] { m->ShowKeySettingWindow(); });
    screens::OnClick(*pause, "Panel/Restart", [m] { m->RestartGame(); });
    screens::OnClick(*pause, "Panel/Continue", [m] { m->Continue(); });
    manager.pauseWindow = pause;
  }

  if (engine::GameObject* failed = screens::InstantiateWindow(ui, StoryGameScene::FAILED_WINDOW)) {
    screens::OnClick(*failed, "Panel/Home", [m] { m->GoHome(); });
    screens::OnClick(*failed, "Panel/Training", [m] { m->GoTraining(); });
    screens::OnClick(*failed, "Panel/Restart", [m] { m->RestartGame(); });
    manager.failedWindow = failed;
  }

  if (engine::GameObject* clear = screens::InstantiateWindow(ui, StoryGameScene::CLEAR_WINDOW)) {
    manager.Current = screens::PartOf<engine::Text>(*clear, "Panel/Current");
    manager.MyBest = screens::PartOf<engine::Text>(*clear, "Panel/MyBest");
    manager.WorldBest = screens::PartOf<engine::Text>(*clear, "Panel/WorldBest");
    screens::OnClick(*clear, "Panel/Home", [m] { m->GoHome(); });
    screens::OnClick(*clear, "Panel/Restart", [m] { m->RestartGame(); });
    screens::OnClick(*clear, "Panel/Next", [m] { m->NextStage(); });
    manager.clearWindow = clear;
  }
}

}  // namespace

StoryGameManager* StoryGameScene::Build(engine::Engine& engine) {
  const PlaySceneBase base = BuildPlaySceneBase(engine);
  engine::GameObject* ui = engine.Instantiate(CANVAS);  // null: the engine has logged why

  engine::GameObject* managerObject = engine.CreateObject("StoryGameManager");
  auto* manager = managerObject->AddComponent<StoryGameManager>();
  manager->camGO = base.camera;
  // The order matters: banner n opens address n, and only banners 0 and 1 have one.
  for (std::string_view path : BANNERS) manager->Banners.emplace_back(path);
  manager->BannerUrls = StorySettings::Values().bannerUrls;
  if (ui != nullptr) WireCanvas(*ui, *manager);

  Effect(engine, *managerObject, StoryGameManager::GOLD_EFFECT, Color::FromBytes(255, 210, 80));
  Effect(engine, *managerObject, StoryGameManager::SILVER_EFFECT, Color::FromBytes(220, 230, 245));
  Effect(engine, *managerObject, StoryGameManager::SKIN_EFFECT, Color::FromBytes(255, 140, 220));
  return manager;
}

}  // namespace game
