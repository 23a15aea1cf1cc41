/*
 * Runs the tutorial as a counter of steps that is redrawn as a whole on each change. Start enters
 * step 0; a success raises the counter and calls UpdateStage, which switches the section, pointer,
 * ninja position and message together, while a failure only repeats the placement. The editor step
 * is the exception and is left through Clear2Stage. Pausing works on the engine clock's time
 * scale, which is shared beyond this component, so the ways out and OnDestroy set it back to 1.
 */
#include "game/single_player/TutorialManager.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/FollowCamera.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/character/GameController.h"
#include "game/character/KeySettingWindow.h"
#include "game/character/Ninja.h"
#include "game/core/CameraHelper.h"
#include "game/core/IAdManager.h"
#include "game/core/Managers.h"
#include "game/core/SceneNames.h"
#include "game/core/SettingManager.h"
#include "game/core/UIHelper.h"
#include "game/level_objects/FailedObserver.h"
#include "game/level_objects/SuccessObserver.h"
#include "platform/localization/Localization.h"
#include "platform/multiplayer/MultiplayerService.h"

namespace game {
namespace {

// An unset reference is skipped, so a scene that lacks a window or section can still go through
// its steps.
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

// Step 3, for example, gives "tutorial3".
std::string TutorialManager::MessageKey(std::int32_t step) {
  return std::string(MESSAGE_KEY_PREFIX) + std::to_string(step);
}

void TutorialManager::SetTimeScale(float scale) { GetEngine().GetClock().timeScale = scale; }

// The field holds the game object, not the component, so the result is null both when the object
// is unset and when it carries no Ninja.
Ninja* TutorialManager::TheNinja() const { return ninja ? ninja->GetComponent<Ninja>() : nullptr; }

// ---- Creation and start ----

void TutorialManager::Awake() {
  auto& service = platform::multiplayer::MultiplayerService::Of(GetEngine());
  if (service.IsConnected()) service.Disconnect();

  // A controller set by the scene builder is kept; otherwise the first one found among the roots
  // wins and the later roots are no longer searched.
  if (!controller) {
    for (engine::GameObject* root : GetEngine().RootObjects()) {
      if (!controller) controller = root->GetComponentInChildren<GameController>(true);
    }
  }
  if (Ninja* player = TheNinja()) {
    player->controller = controller;
  } else {
    engine::Log::Error("Tutorial: the scene has no ninja");
  }
  // Both subscriptions use this component as their key, which is what OnDestroy needs to remove
  // them again.
  SuccessObserver::OnSuccess().Add(this, [this](const Achiever& data) { OnSuccess(data); });
  FailedObserver::OnFailed().Add(this, [this](Ninja* failed) { OnFailed(failed); });
}

void TutorialManager::Start() {
  if (Managers* managers = Managers::Instance(); managers != nullptr && managers->Ad) managers->Ad->HideBanner();
  // A short map is reported but does not stop the start: ActivateLevel and PlaceNinja check their
  // own index, so just the steps that lack something are affected.
  if (spawnPositions.size() < SPAWN_COUNT || Levels.size() < LEVEL_COUNT) {
    engine::Log::Error("Tutorial: the map gives " + std::to_string(spawnPositions.size()) + " of " +
                       std::to_string(SPAWN_COUNT) + " start positions and " + std::to_string(Levels.size()) + " of " +
                       std::to_string(LEVEL_COUNT) + " sections");
  }
  SetUpCamera();
  stage = 0;
  UpdateStage(0);
}

void TutorialManager::SetUpCamera() {
  auto* follow = camGO ? camGO->GetComponent<engine::FollowCamera>() : nullptr;
  if (follow == nullptr) {
    engine::Log::Error("Tutorial: no follow camera");
    return;
  }
  follow->target = ninja;
  // The map's outline confines the view (the helper logs a map without one); the size is fixed.
  if (mapGO) CameraHelper::SetUpMapCamera(*follow, *mapGO, true);
  // Set after the map helper has run, so this fixed size is the one that stands when the camera
  // snaps.
  follow->orthographicSize = ORTHOGRAPHIC_SIZE;
  follow->SnapToTarget();
}

// ---- Steps ----

void TutorialManager::UpdateStage(std::int32_t step) {
  // Switching all sections off first means a step needs to know only its own section, and steps 2
  // and 8 end up with none active.
  for (const auto& level : Levels) Show(level, false);

  switch (step) {
    case 0:
      ActivateLevel(0);
      PointAt(weaponButton);
      break;
    case 1:
      ActivateLevel(1);
      PointAt(slideButton);
      break;
    case EDITOR_STEP:
      HidePointer();
      if (keySettingWindow) keySettingWindow->Show();
      break;
    case 3:
      ActivateLevel(2);
      PointAt(jumpButton);
      break;
    case LAST_STEP:
      HidePointer();
      Show(ClearWindow, true);
      break;
    default:
      // The editor step uses no section, so from step 3 on the section index is one behind the
      // step: step 4 opens Levels[3] and step 7 opens Levels[6].
      ActivateLevel(static_cast<std::size_t>(step - 1));
      HidePointer();
      break;
  }
  // The last step has no start position. The editor step does have one: the ninja is moved to
  // spawnPositions[2] although no section is active.
  if (step < LAST_STEP) PlaceNinja(step);
  ShowMessage(step);
}

void TutorialManager::ActivateLevel(std::size_t index) {
  if (index < Levels.size()) {
    Show(Levels[index], true);
  } else {
    engine::Log::Error("Tutorial: no section " + std::to_string(index));
  }
}

void TutorialManager::PointAt(const engine::Ref<engine::GameObject>& control) {
  // A missing control hides the pointer, as otherwise it would go on pointing at the control of
  // the step before.
  if (!Indicator || !control) return HidePointer();
  // There is a single pointer, hung under the control it marks, so its offset is relative to that
  // control wherever the key layout has put it.
  Indicator->transform().SetParent(&control->transform(), false);
  if (auto* rect = Indicator->GetComponent<engine::RectTransform>()) {
    // Laid out at once, so the local position is right before the next layout pass.
    rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
    rect->anchoredPosition = {0.0f, INDICATOR_HEIGHT};
    const auto* parentRect = control->GetComponent<engine::RectTransform>();
    rect->LayOut(parentRect != nullptr ? parentRect->Rect() : engine::UIRect{});
  } else {
    Indicator->transform().SetLocalPosition({0.0f, INDICATOR_HEIGHT, 0.0f});
  }
  Indicator->SetActive(true);
}

void TutorialManager::HidePointer() { Show(Indicator, false); }

void TutorialManager::PlaceNinja(std::int32_t step) {
  const auto index = static_cast<std::size_t>(step);
  // The cast turns a negative step into a very large index, so this one comparison catches both
  // ends of the range.
  if (index >= spawnPositions.size() || !spawnPositions[index]) {
    engine::Log::Error("Tutorial: no start position for step " + std::to_string(step));
    return;
  }
  Ninja* player = TheNinja();
  if (player == nullptr) return;
  // Only the position: weapons, velocity and stun stay as they are.
  const engine::Vec3 at = spawnPositions[index]->transform().Position();
  // The z coordinate is the ninja's own, as the start positions count in the plane only. Transform
  // and physics body are both moved so that they agree at once.
  player->transform().SetPosition({at.x, at.y, player->transform().Position().z});
  if (engine::Rigidbody2D* body = player->Body()) body->SetPosition({at.x, at.y});
}

void TutorialManager::ShowMessage(std::int32_t step) {
  if (!Message) return;
  Message->text = platform::Localization::Get(MessageKey(step));
  engine::GameObject* holder =
      Message->transform().Parent() != nullptr ? &Message->transform().Parent()->gameObject() : nullptr;
  // The new text may have another width than the old one, so the holder is laid out again right
  // after the change.
  if (auto* layout = holder != nullptr ? holder->GetComponent<engine::LayoutGroup>() : nullptr) {
    UIHelper::ForceRefreshLayoutGroup(*layout);
  }
}

// ---- Outcomes ----

void TutorialManager::OnSuccess(const Achiever& /*data*/) {
  // The editor step ends only through its button, and after the last step nothing is left.
  if (stage == EDITOR_STEP || stage >= LAST_STEP) return;
  // The counter moves before the redraw: a success in step 1 opens the editor, and one in step 7
  // opens the clear window.
  ++stage;
  UpdateStage(stage);
}

// The counter stays as it is, so the section remains active and the same step is tried again.
void TutorialManager::OnFailed(Ninja* /*failed*/) {
  if (stage < LAST_STEP) PlaceNinja(stage);
}

void TutorialManager::Clear2Stage() {
  // The editor's close button is wired to this in the whole scene, so closing the editor during
  // another step must not change the step.
  if (stage != EDITOR_STEP) return;
  // The close button may have hidden the window already, hence the check before hiding it here.
  if (keySettingWindow && keySettingWindow->IsShown()) keySettingWindow->Hide();
  stage = 3;
  UpdateStage(stage);
}

// ---- Pause and leaving ----

void TutorialManager::Pause() {
  SetTimeScale(0.0f);
  Show(PauseWindow, true);
}

void TutorialManager::Continue() {
  SetTimeScale(1.0f);
  Show(PauseWindow, false);
}

void TutorialManager::Restart() {
  // The pause window calls this with the clock at 0, so the scale is put back before the scene is
  // loaded again.
  SetTimeScale(1.0f);
  Managers::LoadScene(SceneNames::TUTORIAL);
}

void TutorialManager::GoHome() {
  SetTimeScale(1.0f);
  if (Managers* managers = Managers::Instance(); managers != nullptr && managers->Setting) {
    // Set whichever step was reached: leaving from the pause window in step 0 marks the tutorial
    // done just as the clear window does.
    managers->Setting->SetIsTutorial(true);
  } else {
    engine::Log::Error("Tutorial: no settings to mark the tutorial done in");
  }
  Managers::LoadScene(SceneNames::MAIN);
}

// ---- Destruction ----

void TutorialManager::OnDestroy() {
  // The observer lists belong to their classes, not to this component, and would go on calling a
  // destroyed object if the entries stayed.
  SuccessObserver::OnSuccess().Remove(this);
  FailedObserver::OnFailed().Remove(this);
  SetTimeScale(1.0f);
}

}  // namespace game
