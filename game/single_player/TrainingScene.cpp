#include "game/single_player/TrainingScene.h"

#include <functional>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/SpriteRenderer.h"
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
#include "game/single_player/AnimatedImage.h"
#include "game/single_player/PlaySceneBase.h"
#include "game/single_player/StoryGameScene.h"
#include "game/single_player/TrainingManager.h"
#include "game/single_player/TrainingTexts.h"

namespace game {
namespace {

using engine::Color;
namespace texts = training_texts;

const Color PANEL = Color::FromBytes(24, 30, 48, 240);
const Color TOOL = Color::FromBytes(40, 60, 100, 220);

engine::Text* LabelOf(engine::Button& button) { return button.GetComponentInChildren<engine::Text>(); }

// A tool button of the 2 × 2 grid at the top left, `column` 0 or 1 and `row` 0 or 1 from the top.
engine::Button* ToolButton(engine::GameObject& tools, std::string name, int column, int row, std::string_view labelKey,
                           std::function<void()> click) {
  engine::Button* button = engine::ui::CreateButton(
      tools, std::move(name),
      {{0.0f, 1.0f},
       {330.0f + 590.0f * static_cast<float>(column), -130.0f - 180.0f * static_cast<float>(row)},
       {560.0f, 150.0f}},
      std::string(labelKey), TOOL);
  UIHelper::LocalizeLabel(*button, std::string(labelKey)).fontSize = 58;
  button->onClick.AddListener(std::move(click));
  return button;
}

// A button of the pause panel, the `row`-th from the panel's bottom.
void PauseButton(engine::GameObject& panel, std::string name, int row, std::string_view labelKey,
                 std::function<void()> click, Color background = Color::FromBytes(70, 110, 200)) {
  engine::Button* button = engine::ui::CreateButton(
      panel, std::move(name), {{0.5f, 0.0f}, {0.0f, 130.0f + 190.0f * static_cast<float>(row)}, {800.0f, 160.0f}},
      std::string(labelKey), background);
  UIHelper::LocalizeLabel(*button, std::string(labelKey));
  button->onClick.AddListener(std::move(click));
}

engine::GameObject* BuildPauseWindow(engine::GameObject& canvas, TrainingManager* m) {
  constexpr float HEIGHT = 1150.0f;
  engine::GameObject* window = BuildPlayWindow(canvas, "PauseWindow", HEIGHT);
  engine::GameObject& p = window->transform().Find("Panel")->gameObject();
  UIHelper::Localize(*engine::ui::CreateText(p, "Title", {{0.5f, 1.0f}, {0.0f, -130.0f}, {1100.0f, 180.0f}}, "", 110),
                     std::string(texts::PAUSE_TITLE))
      .bold = true;
  PauseButton(
      p, "Home", 0, texts::HOME, [m] { m->GoMainScene(); }, Color::FromBytes(120, 80, 80));
  PauseButton(p, "Story", 1, texts::STORY, [m] { m->GoStoryScene(); });
  PauseButton(p, "Restart", 2, texts::RESTART, [m] { m->RestartGame(); });
  PauseButton(
      p, "Continue", 3, texts::CONTINUE, [m] { m->Continue(); }, Color::FromBytes(60, 150, 90));
  return window;
}

void BuildTools(engine::GameObject& canvas, TrainingManager& manager) {
  TrainingManager* m = &manager;
  engine::GameObject* tools = engine::ui::CreateStretched(canvas, "Tools");
  manager.InvicibleText =
      LabelOf(*ToolButton(*tools, "InvincibleButton", 0, 0, texts::INVINCIBLE_ON, [m] { m->OnInvicibleClicked(); }));
  manager.TeleportText =
      LabelOf(*ToolButton(*tools, "TeleportButton", 1, 0, texts::TELEPORT_ON, [m] { m->OnTeleportClicked(); }));
  manager.KunaiText = LabelOf(*ToolButton(*tools, "KunaiButton", 0, 1, texts::KUNAI_ON, [m] { m->OnKunaiClicked(); }));
  ToolButton(*tools, "RespawnButton", 1, 1, texts::RESPAWN_POINT, [m] { m->OnRespawnClicked(); });

  engine::Image* holder =
      engine::ui::CreateImage(canvas, "MessageHolder", {{0.5f, 1.0f}, {0.0f, -560.0f}, {1300.0f, 150.0f}}, PANEL);
  holder->raycastTarget = false;  // the touch that places the respawn point may land on it
  engine::ui::CreateText(holder->gameObject(), "Message", {{0.5f, 0.5f}, {}, {1250.0f, 140.0f}}, "", 60)
      ->raycastTarget = false;
  holder->gameObject().SetActive(false);
  manager.MessageHolder = &holder->gameObject();
}

}  // namespace

TrainingManager* TrainingScene::Build(engine::Engine& engine) {
  const PlaySceneBase base = BuildPlaySceneBase(engine);
  engine::GameObject* cameraObject = base.camera;

  engine::Canvas* canvas = engine::ui::CreateCanvas(engine, "TrainingCanvas", 20);
  engine::GameObject& ui = canvas->gameObject();

  engine::GameObject* spawnPoint = engine.CreateObject("SpawnPoint");
  auto* marker = spawnPoint->AddComponent<engine::SpriteRenderer>();
  marker->color = Color::FromBytes(120, 220, 140, 130);
  marker->size = {0.4f, 0.8f};
  marker->sortingOrder = -1;

  engine::GameObject* managerObject = engine.CreateObject("TrainingManager");
  auto* manager = managerObject->AddComponent<TrainingManager>();
  manager->camGO = cameraObject;
  manager->SpawnPoint = spawnPoint;

  BuildTools(ui, *manager);
  engine::Button* pause =
      engine::ui::CreateButton(ui, "PauseButton", {{1.0f, 1.0f}, {-140.0f, -130.0f}, {170.0f, 170.0f}}, "pause_mark",
                               Color::FromBytes(40, 50, 80, 200));
  UIHelper::LocalizeLabel(*pause, "pause_mark");
  pause->onClick.AddListener([manager] { manager->Pause(); });

  engine::Image* blind = engine::ui::CreateImage(ui, "BlindPanel", {}, Color::White());
  blind->GetComponent<engine::RectTransform>()->Stretch();
  blind->raycastTarget = false;
  auto* animator = blind->gameObject().AddComponent<engine::Animator>();
  animator->controller = std::string(StoryGameScene::BLIND_ANIMATION);
  blind->gameObject().AddComponent<AnimatedImage>();
  manager->blindPanel = animator;

  manager->pauseWindow = BuildPauseWindow(ui, manager);
  return manager;
}

}  // namespace game
