/*
 * Runs a story stage as endless practice: a failure sends the ninja back to a respawn point
 * instead of ending the run. Awake picks the stage, finds the controls and subscribes to failures
 * and blinding; Start then loads the map with those controls. The tool buttons flip flags that
 * later touches and failure reports consult. Pausing works through the engine clock's time scale,
 * which has to return to 1 on every way out.
 */
#include "game/single_player/TrainingManager.h"

#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/Text.h"
#include "game/character/GameController.h"
#include "game/character/Ninja.h"
#include "game/core/GameEvent.h"
#include "game/core/IAdManager.h"
#include "game/core/Managers.h"
#include "game/core/Map.h"
#include "game/core/SceneNames.h"
#include "game/core/UIHelper.h"
#include "game/level_objects/FailedObserver.h"
#include "game/single_player/FallOutOfMap.h"
#include "game/single_player/StorySelection.h"
#include "game/single_player/StoryStageLoader.h"
#include "game/single_player/TrainingTexts.h"
#include "platform/multiplayer/MultiplayerService.h"

namespace game {
namespace {

namespace texts = training_texts;

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->ActiveSelf(); }

// Labels take localization keys.
void SetLabel(const engine::Ref<engine::Text>& label, bool on, std::string_view whenOff, std::string_view whenOn) {
  // Callers pass the ON key as the text for the off state, so a tool that is off shows its ON text
  // until it is pressed.
  if (label) UIHelper::Localize(*label, std::string(on ? whenOn : whenOff));
}

}  // namespace

void TrainingManager::SetTimeScale(float scale) { GetEngine().GetClock().timeScale = scale; }

// ---- Creation and start ----

void TrainingManager::Awake() {
  // Without a selection, the map code already set on the component stays.
  if (auto selected = StorySelection::SelectedStage()) mapCode = *selected;
  auto& service = platform::multiplayer::MultiplayerService::Of(GetEngine());
  if (service.IsConnected()) service.Disconnect();
  if (Managers* managers = Managers::Instance(); managers != nullptr && managers->Ad) managers->Ad->HideBanner();

  for (engine::GameObject* root : GetEngine().RootObjects()) {
    // A controller that is already set is kept; otherwise the first one found among the root
    // objects wins.
    if (!controller) controller = root->GetComponentInChildren<GameController>(true);
  }
  FailedObserver::OnFailed().Add(this, [this](Ninja* failed) { OnFailed(failed); });
  blindListener_ = platform::EventSubscription(GameEvent::MULTI_BLIND, [this] { OnBlind(); });
}

void TrainingManager::Start() {
  SetLabel(InvicibleText, isInvicible, texts::INVINCIBLE_ON, texts::INVINCIBLE_OFF);
  SetLabel(TeleportText, isTeleport, texts::TELEPORT_ON, texts::TELEPORT_OFF);
  // There is no ninja to ask yet, so the label starts as off. It is set again from the ninja's own
  // flag after loading, and keeps this text if loading fails.
  SetLabel(KunaiText, false, texts::KUNAI_ON, texts::KUNAI_OFF);

  LoadedStoryStage stage = LoadStoryStage(GetEngine(), mapCode, controller.Get(), camGO.Get());
  // Taken before the error check, because a map without a ninja still has its map information.
  mapInfo = stage.mapInfo;
  if (!stage.error.empty()) return SetupFailed(std::move(stage.error));
  ninja = stage.ninja;
  fall_ = stage.fall;
  SetLabel(KunaiText, ninja->isInfiniteWeapon, texts::KUNAI_ON, texts::KUNAI_OFF);
  // Until the player picks another place, the respawn point is where the map put the ninja.
  if (SpawnPoint) SpawnPoint->transform().SetPosition(ninja->transform().Position());
}

// Leaves the manager with a stored error, which also makes Continue refuse, so the pause window
// can't be dismissed onto an empty stage.
void TrainingManager::SetupFailed(std::string why) {
  engine::Log::Error("Training: " + why);
  setupError_ = std::move(why);
  // Nothing to practise: the pause window offers the ways out.
  ShowMessage(texts::STAGE_NOT_LOADED);
  Show(pauseWindow, true);
  isPlaying = false;
}

// ---- Frames ----

void TrainingManager::Update() {
  // Exactly one finger counts, and touches over the interface are left to the buttons.
  if (engine::Input::TouchCount() != 1 || UIHelper::IsPointerOverUIObject()) return;
  const engine::Vec2 touch = engine::Input::GetTouch(0).position;
  // Placing the point goes before teleporting, so with both switched on the touch that sets the
  // point does not also move the ninja.
  if (isRespawnPoint) {
    StartRoutine(MoveRespawnPoint(touch));
  } else if (isTeleport && ninja) {
    ninja->Teleport(touch);
  }
}

engine::Routine TrainingManager::MoveRespawnPoint(engine::Vec2 screenPosition) {
  engine::Camera* camera = engine::Camera::Main();
  if (camera == nullptr) {
    engine::Log::Error("Training: no main camera to place the respawn point through");
  } else if (SpawnPoint) {
    const engine::Vec3 world = camera->ScreenToWorldPoint({screenPosition.x, screenPosition.y, 0.0f});
    // Only x and y come from the camera; z is set to 0 so the point does not take on the camera's
    // depth.
    SpawnPoint->transform().SetPosition({world.x, world.y, 0.0f});
  }
  // The request stays up during this wait, so a finger still resting on the screen keeps placing
  // the point and does not teleport the ninja at once.
  co_await engine::WaitForSeconds{RESPAWN_POINT_DELAY};
  isRespawnPoint = false;
  HideMessage();
}

void TrainingManager::OnApplicationPause(bool /*paused*/) {
  // The argument is ignored: held controls are dropped both on pausing and on resuming, so no
  // press carries over the interruption.
  if (controller) controller->ClearPressed();
}

// ---- Tools ----

void TrainingManager::OnInvicibleClicked() {
  isInvicible = !isInvicible;
  SetLabel(InvicibleText, isInvicible, texts::INVINCIBLE_ON, texts::INVINCIBLE_OFF);
}

void TrainingManager::OnTeleportClicked() {
  isTeleport = !isTeleport;
  SetLabel(TeleportText, isTeleport, texts::TELEPORT_ON, texts::TELEPORT_OFF);
}

void TrainingManager::OnKunaiClicked() {
  if (!ninja) return;
  // The ninja itself holds this switch, unlike the other two tools, so without a ninja the button
  // does nothing.
  ninja->isInfiniteWeapon = !ninja->isInfiniteWeapon;
  SetLabel(KunaiText, ninja->isInfiniteWeapon, texts::KUNAI_ON, texts::KUNAI_OFF);
}

void TrainingManager::OnRespawnClicked() {
  // The press itself is over the buttons: the point comes from the next touch outside them.
  isRespawnPoint = true;
  ShowMessage(texts::TOUCH_RESPAWN_POINT);
}

void TrainingManager::ShowMessage(std::string_view key) {
  if (!MessageHolder) return;
  // The text is set before the holder is activated, so an earlier message does not flash up.
  if (auto* text = MessageHolder->GetComponentInChildren<engine::Text>(true))
    UIHelper::Localize(*text, std::string(key));
  MessageHolder->SetActive(true);
}

void TrainingManager::HideMessage() { Show(MessageHolder, false); }

// ---- Outcomes ----

void TrainingManager::OnFailed(Ninja* /*failed*/) {
  // Whichever ninja or stage object reported it, the stage's ninja goes back to the point.
  // Invincibility shields from hazards, not from falling out of the map, which never ends.
  if (!ninja || (isInvicible && !(fall_ && fall_->HasFallen()))) return;
  // Without a spawn point object the ninja respawns where it stands.
  ninja->Respawn(SpawnPoint ? SpawnPoint->transform().Position() : ninja->transform().Position());
}

void TrainingManager::OnBlind() {
  if (blindPanel) blindPanel->SetTrigger(BLIND_TRIGGER);
}

// ---- Pause and leaving ----

void TrainingManager::Pause() {
  // A second press, or one after a failed setup, finds the flag down and changes nothing.
  if (!isPlaying) return;
  Show(pauseWindow, true);
  isPlaying = false;
  SetTimeScale(0.0f);
}

void TrainingManager::Continue() {
  // Works only from the open pause window and only when the stage was set up.
  if (!Shown(pauseWindow) || !setupError_.empty()) return;
  Show(pauseWindow, false);
  SetTimeScale(1.0f);
  isPlaying = true;
}

void TrainingManager::LeaveTo(std::string_view scene) {
  // The scale belongs to the engine's clock, not to this scene, so a pause left in place would
  // freeze the next scene too.
  SetTimeScale(1.0f);
  Managers::LoadScene(scene);
}

void TrainingManager::GoMainScene() { LeaveTo(SceneNames::MAIN); }

void TrainingManager::GoStoryScene() {
  // The story scene plays the selected stage: this one, even when training was opened without a selection.
  StorySelection::SelectStage(mapCode);
  LeaveTo(SceneNames::STORY_GAME);
}

void TrainingManager::RestartGame() { LeaveTo(SceneNames::TRAINING); }

// ---- Destruction ----

void TrainingManager::OnDestroy() {
  // Repeats the reset for a scene that ends without going through LeaveTo.
  SetTimeScale(1.0f);
  // The failure handler and the blind subscription both capture this manager, so they are dropped
  // before a later report could reach a destroyed object.
  FailedObserver::Clear();
  blindListener_.Reset();
}

}  // namespace game
