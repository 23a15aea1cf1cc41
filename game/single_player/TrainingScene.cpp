/*
 * Assembles the training scene in code and joins its screen to the manager. Build lays the shared
 * play base, the canvas and the respawn marker, then adds the manager and gives it the references
 * it works with. WireCanvas fills the manager's canvas fields and attaches the click handlers, so
 * from then on control runs from a button straight into a manager method.
 */
#include "game/single_player/TrainingScene.h"

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/render/Color.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/screens/common/WindowTemplate.h"
#include "game/single_player/PlaySceneBase.h"
#include "game/single_player/TrainingManager.h"

namespace game {
namespace {

// Hands the canvas's parts to the manager and wires the buttons to it; the pause window is
// built from its template over the canvas's own parts.
void WireCanvas(engine::GameObject& ui, TrainingManager& manager) {
  // The handlers copy this raw pointer and keep no hold on the manager, so it has to live as long
  // as the buttons can be pressed.
  TrainingManager* m = &manager;
  manager.InvicibleText = screens::PartOf<engine::Text>(ui, "Tools/InvincibleButton/Text");
  manager.TeleportText = screens::PartOf<engine::Text>(ui, "Tools/TeleportButton/Text");
  manager.KunaiText = screens::PartOf<engine::Text>(ui, "Tools/KunaiButton/Text");
  screens::OnClick(ui, "Tools/InvincibleButton", [m] { m->OnInvicibleClicked(); });
  screens::OnClick(ui, "Tools/TeleportButton", [m] { m->OnTeleportClicked(); });
  screens::OnClick(ui, "Tools/KunaiButton", [m] { m->OnKunaiClicked(); });
  screens::OnClick(ui, "Tools/RespawnButton", [m] { m->OnRespawnClicked(); });
  manager.MessageHolder = screens::PartOf(ui, "MessageHolder");
  screens::OnClick(ui, "PauseButton", [m] { m->Pause(); });
  manager.blindPanel = screens::PartOf<engine::Animator>(ui, "BlindPanel");

  // Without the window template, pauseWindow stays unset and its four handlers are not attached;
  // the rest of the canvas is wired already.
  if (engine::GameObject* pause = screens::InstantiateWindow(ui, TrainingScene::PAUSE_WINDOW)) {
    screens::OnClick(*pause, "Panel/Home", [m] { m->GoMainScene(); });
    screens::OnClick(*pause, "Panel/Story", [m] { m->GoStoryScene(); });
    screens::OnClick(*pause, "Panel/Restart", [m] { m->RestartGame(); });
    screens::OnClick(*pause, "Panel/Continue", [m] { m->Continue(); });
    manager.pauseWindow = pause;
  }
}

}  // namespace

TrainingManager* TrainingScene::Build(engine::Engine& engine) {
  const PlaySceneBase base = BuildPlaySceneBase(engine);
  engine::GameObject* ui = engine.Instantiate(CANVAS);  // null: the engine has logged why

  engine::GameObject* spawnPoint = engine.CreateObject("SpawnPoint");
  auto* marker = spawnPoint->AddComponent<engine::SpriteRenderer>();
  // An alpha of 130 out of 255 leaves the marker about half transparent, and sorting order -1 puts
  // it behind sprites of order 0.
  marker->color = engine::Color::FromBytes(120, 220, 140, 130);
  marker->size = {0.4f, 0.8f};
  marker->sortingOrder = -1;

  engine::GameObject* managerObject = engine.CreateObject("TrainingManager");
  auto* manager = managerObject->AddComponent<TrainingManager>();
  manager->camGO = base.camera;
  manager->SpawnPoint = spawnPoint;
  if (ui != nullptr) WireCanvas(*ui, *manager);
  return manager;
}

}  // namespace game
