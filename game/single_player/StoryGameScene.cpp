#include "game/single_player/StoryGameScene.h"

#include <functional>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "game/character/ControlsContent.h"
#include "game/core/CameraHelper.h"
#include "game/core/CoreContent.h"
#include "game/core/UIHelper.h"
#include "game/core/UnscaledTimeParticle.h"
#include "game/single_player/AnimatedImage.h"
#include "game/single_player/PlaySceneBase.h"
#include "game/single_player/StoryGameManager.h"
#include "game/single_player/StorySettings.h"

namespace game {
namespace {

using engine::Color;
using engine::ui::Place;

const Color GOLD = Color::FromBytes(255, 210, 80);

engine::GameObject& PanelOf(engine::GameObject& window) { return window.transform().Find("Panel")->gameObject(); }

// A window's title showing the text of `key` (empty, for the manager to fill, without a key).
void Title(engine::GameObject& panel, std::string key, Color color = Color::White()) {
  engine::Text* title =
      engine::ui::CreateText(panel, "Title", {{0.5f, 1.0f}, {0.0f, -130.0f}, {1100.0f, 180.0f}}, "", 110, color);
  title->bold = true;
  if (!key.empty()) UIHelper::Localize(*title, std::move(key));
}

// A button of a window's panel, the `row`-th from the panel's bottom, labelled with the text of `labelKey`.
void WindowButton(engine::GameObject& panel, std::string name, int row, std::string labelKey,
                  std::function<void()> click, Color background = Color::FromBytes(70, 110, 200)) {
  engine::Button* button = engine::ui::CreateButton(
      panel, std::move(name), {{0.5f, 0.0f}, {0.0f, 130.0f + 190.0f * static_cast<float>(row)}, {800.0f, 160.0f}},
      labelKey, background);
  UIHelper::LocalizeLabel(*button, std::move(labelKey));
  button->onClick.AddListener(std::move(click));
}

engine::Text* TimeRow(engine::GameObject& panel, std::string name, float y, std::string labelKey) {
  UIHelper::Localize(*engine::ui::CreateText(panel, name + "Label", {{0.5f, 1.0f}, {-230.0f, y}, {600.0f, 120.0f}}, "",
                                             64, Color::FromBytes(200, 210, 230), engine::TextAnchor::MiddleLeft),
                     std::move(labelKey));
  return engine::ui::CreateText(panel, std::move(name), {{0.5f, 1.0f}, {300.0f, y}, {460.0f, 120.0f}}, "0.00", 80, GOLD,
                                engine::TextAnchor::MiddleRight);
}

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
  system->endColor = Color(color.r, color.g, color.b, 0.0f);
  system->direction = {0.0f, -1.0f};
  system->spreadAngle = 90.0f;
  system->shapeRadius = 2.5f;
  system->startSpeed = 1.5f;
  system->startLifetime = 3.0f;
  system->startSize = 0.2f;
  system->gravity = 1.0f;
  system->sortingOrder = 50;
  particle->AddComponent<UnscaledTimeParticle>();
  effect->SetActive(false);
  return effect;
}

void BuildWindows(engine::GameObject& canvas, StoryGameManager& manager) {
  StoryGameManager* m = &manager;

  engine::GameObject* start = BuildPlayWindow(canvas, "StartWindow", 1000.0f);
  engine::GameObject& startPanel = PanelOf(*start);
  Title(startPanel, "");
  engine::ui::CreateText(startPanel, "Content", {{0.5f, 0.5f}, {0.0f, 20.0f}, {1050.0f, 480.0f}}, "", 64);
  UIHelper::Localize(*engine::ui::CreateText(startPanel, "Hint", {{0.5f, 0.0f}, {0.0f, 120.0f}, {1050.0f, 120.0f}}, "",
                                             56, Color::FromBytes(170, 200, 255)),
                     "touch_to_start");
  manager.startWindow = start;

  engine::GameObject* pause = BuildPlayWindow(canvas, "PauseWindow", 1150.0f);
  engine::GameObject& pausePanel = PanelOf(*pause);
  Title(pausePanel, "pause_title");
  WindowButton(
      pausePanel, "Home", 0, "home", [m] { m->GoHome(); }, Color::FromBytes(120, 80, 80));
  WindowButton(pausePanel, "KeySetting", 1, "key_setting", [m] { m->ShowKeySettingWindow(); });
  WindowButton(pausePanel, "Restart", 2, "restart", [m] { m->RestartGame(); });
  WindowButton(
      pausePanel, "Continue", 3, "continue", [m] { m->Continue(); }, Color::FromBytes(60, 150, 90));
  manager.pauseWindow = pause;

  engine::GameObject* failed = BuildPlayWindow(canvas, "FailedWindow", 960.0f);
  engine::GameObject& failedPanel = PanelOf(*failed);
  Title(failedPanel, "failed_title", Color::FromBytes(255, 110, 100));
  WindowButton(
      failedPanel, "Home", 0, "home", [m] { m->GoHome(); }, Color::FromBytes(120, 80, 80));
  WindowButton(failedPanel, "Training", 1, "training", [m] { m->GoTraining(); });
  WindowButton(
      failedPanel, "Restart", 2, "restart", [m] { m->RestartGame(); }, Color::FromBytes(60, 150, 90));
  manager.failedWindow = failed;

  engine::GameObject* clear = BuildPlayWindow(canvas, "ClearWindow", 1400.0f);
  engine::GameObject& clearPanel = PanelOf(*clear);
  Title(clearPanel, "clear_title", GOLD);
  manager.Current = TimeRow(clearPanel, "Current", -300.0f, "record");
  manager.MyBest = TimeRow(clearPanel, "MyBest", -430.0f, "my_best_record");
  manager.WorldBest = TimeRow(clearPanel, "WorldBest", -560.0f, "world_best_record");
  WindowButton(
      clearPanel, "Home", 0, "home", [m] { m->GoHome(); }, Color::FromBytes(120, 80, 80));
  WindowButton(clearPanel, "Restart", 1, "restart", [m] { m->RestartGame(); });
  WindowButton(
      clearPanel, "Next", 2, "next_stage", [m] { m->NextStage(); }, Color::FromBytes(60, 150, 90));
  manager.clearWindow = clear;
}

}  // namespace

StoryGameManager* StoryGameScene::Build(engine::Engine& engine) {
  const PlaySceneBase base = BuildPlaySceneBase(engine);
  engine::GameObject* cameraObject = base.camera;

  engine::Canvas* canvas = engine::ui::CreateCanvas(engine, "StoryCanvas", 20);
  engine::GameObject& ui = canvas->gameObject();

  engine::GameObject* managerObject = engine.CreateObject("StoryGameManager");
  auto* manager = managerObject->AddComponent<StoryGameManager>();
  manager->camGO = cameraObject;
  for (std::string_view path : BANNERS) manager->Banners.emplace_back(path);
  manager->BannerUrls = StorySettings::Values().bannerUrls;

  engine::Text* timer =
      engine::ui::CreateText(ui, "Timer", {{0.5f, 1.0f}, {0.0f, -130.0f}, {700.0f, 150.0f}}, "0.00", 96);
  timer->bold = true;
  timer->raycastTarget = false;
  manager->Timer = timer;
  engine::Button* pause =
      engine::ui::CreateButton(ui, "PauseButton", {{1.0f, 1.0f}, {-140.0f, -130.0f}, {170.0f, 170.0f}}, "pause_mark",
                               Color::FromBytes(40, 50, 80, 200));
  UIHelper::LocalizeLabel(*pause, "pause_mark");
  pause->onClick.AddListener([manager] { manager->Pause(); });

  engine::Image* blind = engine::ui::CreateImage(ui, "BlindPanel", {}, Color::White());
  blind->GetComponent<engine::RectTransform>()->Stretch();
  blind->raycastTarget = false;
  auto* animator = blind->gameObject().AddComponent<engine::Animator>();
  animator->controller = std::string(BLIND_ANIMATION);
  blind->gameObject().AddComponent<AnimatedImage>();
  manager->blindPanel = animator;

  BuildWindows(ui, *manager);

  Effect(engine, *managerObject, StoryGameManager::GOLD_EFFECT, GOLD);
  Effect(engine, *managerObject, StoryGameManager::SILVER_EFFECT, Color::FromBytes(220, 230, 245));
  Effect(engine, *managerObject, StoryGameManager::SKIN_EFFECT, Color::FromBytes(255, 140, 220));
  return manager;
}

void StoryGameScene::RegisterBanners(engine::Engine& engine) {
  const std::array<const char*, 3> keys{"banner_racing", "banner_survival", "banner_news"};
  const std::array<Color, 3> colors{Color::FromBytes(200, 80, 60), Color::FromBytes(60, 120, 200),
                                    Color::FromBytes(90, 90, 110)};
  for (std::size_t i = 0; i < BANNERS.size(); ++i) {
    engine.Templates().Register(std::string(BANNERS[i]), [key = std::string(keys[i]), color = colors[i],
                                                          name = std::string(BANNERS[i].substr(3))](engine::Engine& e) {
      engine::GameObject* root = e.CreateObject(name);
      auto* rect = root->AddComponent<engine::RectTransform>();
      rect->Place({0.5f, 1.0f}, {0.0f, -420.0f}, {1300.0f, 260.0f});
      engine::Button* button =
          engine::ui::CreateButton(*root, "Button", {{0.5f, 0.5f}, {}, {1300.0f, 260.0f}}, key, color);
      UIHelper::LocalizeLabel(*button, key).fontSize = 60;
      return root;
    });
  }
}

}  // namespace game
