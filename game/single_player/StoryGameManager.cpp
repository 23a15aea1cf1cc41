/*
 * Carries one attempt at a story stage from its start window to its result. Awake takes the
 * selected stage and the outcome listeners, Start loads the stage with the clock stopped, BeginRun
 * sets it going, and the first report to GameFailed or GameClear ends it. `isPlaying` is true only
 * between BeginRun and an outcome, pauses excepted; `finished_` is set once and not reset, so
 * later reports change nothing. The time scale belongs to the engine and not to this scene, which
 * is why every way out sets it back to 1.
 */
#include "game/single_player/StoryGameManager.h"

#include <algorithm>
#include <random>

#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/ModalLayer.h"
#include "engine/ui/Text.h"
#include "game/character/GameController.h"
#include "game/character/KeySettingWindow.h"
#include "game/character/Ninja.h"
#include "game/core/CameraHelper.h"
#include "game/core/Constants.h"
#include "game/core/GameEvent.h"
#include "game/core/GameState.h"
#include "game/core/Managers.h"
#include "game/core/Map.h"
#include "game/core/ResourcePaths.h"
#include "game/core/SceneNames.h"
#include "game/core/UIHelper.h"
#include "game/core/UnscaledTimeParticle.h"
#include "game/level_objects/FailedObserver.h"
#include "game/level_objects/SuccessObserver.h"
#include "game/single_player/StoryMessages.h"
#include "game/single_player/StorySelection.h"
#include "game/single_player/StorySettings.h"
#include "game/single_player/StoryStageLoader.h"
#include "game/single_player/StoryTimerText.h"
#include "platform/localization/Localization.h"
#include "platform/multiplayer/MultiplayerService.h"
#include "platform/toast/Toast.h"

namespace game {
namespace {

namespace msg = story_messages;

// The windows are optional: a missing one is skipped here and counts as hidden in Shown.
void Show(const engine::Ref<engine::GameObject>& window, bool shown) {
  if (window) window->SetActive(shown);
}

bool Shown(const engine::Ref<engine::GameObject>& window) { return window && window->ActiveSelf(); }

void SetText(const engine::Ref<engine::Text>& text, std::string value) {
  if (text) text->text = std::move(value);
}

}  // namespace

IBackendManager* StoryGameManager::Backend() { return Managers::CurrentBackend(); }

IAdManager* StoryGameManager::Ad() { return Managers::CurrentAd(); }

void StoryGameManager::SetTimeScale(float scale) { GetEngine().GetClock().timeScale = scale; }

// ---- Creation and start ----

void StoryGameManager::Awake() {
  // Without a selection `mapCode` keeps the value it had.
  if (auto selected = StorySelection::SelectedStage()) mapCode = *selected;
  auto& service = platform::multiplayer::MultiplayerService::Of(GetEngine());
  if (service.IsConnected()) service.Disconnect();
  if (IAdManager* ad = Ad()) ad->HideBanner();

  for (engine::GameObject* root : GetEngine().RootObjects()) {
    // The first root that holds one wins; inactive objects are searched too.
    if (!controller) controller = root->GetComponentInChildren<GameController>(true);
    // The editor is hidden, and tells the controller about itself only once shown.
    if (!keySettingWindow) keySettingWindow = root->GetComponentInChildren<KeySettingWindow>(true);
  }
  auto child = [this](std::string_view name) -> engine::GameObject* {
    engine::Transform* found = transform().Find(name);
    return found != nullptr ? &found->gameObject() : nullptr;
  };
  GoldEffect = child(GOLD_EFFECT);
  SilverEffect = child(SILVER_EFFECT);
  SkinEffect = child(SKIN_EFFECT);

  // Clearing has to come before adding, or the manager would drop its own two listeners again.
  SuccessObserver::Clear();
  FailedObserver::Clear();
  SuccessObserver::OnSuccess().Add(this, [this](const Achiever& data) { GameClear(data); });
  FailedObserver::OnFailed().Add(this, [this](Ninja* failed) { GameFailed(failed); });
  blindListener_ = platform::EventSubscription(GameEvent::MULTI_BLIND, [this] { OnBlind(); });
}

// Leaves the clock at 0, where Start put it. With `finished_` set, BeginRun and both outcome
// methods return at once, so nothing can start the run behind the failure window.
void StoryGameManager::SetupFailed(std::string why) {
  engine::Log::Error("Story: " + why);
  setupError_ = std::move(why);
  // Nothing to play: the failure window offers the ways out.
  finished_ = true;
  Show(startWindow, false);
  Show(failedWindow, true);
}

void StoryGameManager::Start() {
  const std::string displayCode = StoryMapCode::DisplayCode(mapCode);
  // The start window takes the input while it shows; the touch or space key that closes it
  // stays its own, so the ninja does not jump on it.
  if (startWindow) {
    auto* layer = startWindow->GetComponent<engine::ModalLayer>();
    if (layer == nullptr) layer = startWindow->AddComponent<engine::ModalLayer>();
    layer->pressKeys = {engine::Key::Space};
    layer->onPress.AddListener([this] { BeginRun(); });
  }
  Show(startWindow, true);
  // Stopped before the stage is loaded, so that its scaled time does not run until the player
  // closes the start window.
  SetTimeScale(0.0f);
  engine::Transform* content = startWindow ? startWindow->transform().Find("Panel/Content") : nullptr;
  auto* introduction = content != nullptr ? content->gameObject().GetComponent<engine::Text>() : nullptr;

  const LoadedStoryStage loaded = LoadStoryStage(GetEngine(), mapCode, controller.Get(), camGO.Get());
  mapInfo = loaded.mapInfo;
  ninja = loaded.ninja;
  if (!loaded.error.empty()) return SetupFailed(loaded.error);
  if (introduction != nullptr) {
    introduction->text = platform::Localization::Get(std::string(msg::START_KEY_PREFIX) + displayCode);
  }
  // The last playable stage has no next one.
  if (engine::Transform* next = clearWindow ? clearWindow->transform().Find("Panel/Next") : nullptr) {
    next->gameObject().SetActive(mapCode < Constants::MAX_MAP);
  }
  if (engine::Transform* title = startWindow ? startWindow->transform().Find("Panel/Title") : nullptr) {
    if (auto* text = title->gameObject().GetComponent<engine::Text>()) {
      // Seasons and stages count from 1 and the table from 0: the first stage of season 2 reads
      // its name from `StoryMaps[1][0]`.
      const auto season = static_cast<std::size_t>(StoryMapCode::Season(mapCode) - 1);
      const auto stage = static_cast<std::size_t>(StoryMapCode::Stage(mapCode) - 1);
      text->text = displayCode + " " + platform::Localization::Get(Constants::StoryMaps[season][stage]);
    }
  }
}

// ---- Frames ----

void StoryGameManager::BeginRun() {
  // The visible start window stands for a run not yet begun, so a second press does nothing.
  if (!Shown(startWindow) || finished_) return;
  Show(startWindow, false);
  SetTimeScale(1.0f);
  isPlaying = true;
}

void StoryGameManager::Update() {
  if (Shown(startWindow)) return;
  // Must stay above the `isPlaying` test: during a pause that flag is false, and the pause window
  // would not come back after the key editor closes.
  if (pausedForKeys_ && !(keySettingWindow && keySettingWindow->IsShown())) {
    pausedForKeys_ = false;
    Show(pauseWindow, true);
  }
  if (!isPlaying) return;
  timer += engine::Time::DeltaTime();
  timerText = StoryTimerText::General(timer);
  // When Running gives no value, the text on the screen stays as it was.
  if (auto shown = StoryTimerText::Running(timerText)) SetText(Timer, *shown);
  TryTeleport();
}

// Reached only while a run is being played. It takes exactly one touch outside the interface, and
// a user name that the story settings allow; without a backend there is no name to check and
// nothing happens.
void StoryGameManager::TryTeleport() {
  if (engine::Input::TouchCount() != 1 || UIHelper::IsPointerOverUIObject() || !ninja) return;
  IBackendManager* backend = Backend();
  if (backend == nullptr || !StorySettings::Values().MayTeleport(backend->UserName())) return;
  ninja->Teleport(engine::Input::GetTouch(0).position);
}

void StoryGameManager::OnApplicationPause(bool /*paused*/) {
  // Done on leaving and on coming back alike, since a key released while the application is away
  // may never be reported and would stay pressed.
  if (controller) controller->ClearPressed();
}

// ---- Buttons ----

void StoryGameManager::Pause() {
  // Keeps the pause window from opening over the start window or over a result, as `isPlaying` is
  // false in both cases.
  if (!isPlaying) return;
  Show(pauseWindow, true);
  isPlaying = false;
  SetTimeScale(0.0f);
}

void StoryGameManager::Continue() {
  // Only a paused run goes on: an ended one stays frozen behind its window.
  if (!Shown(pauseWindow)) return;
  Show(pauseWindow, false);
  SetTimeScale(1.0f);
  isPlaying = true;
}

void StoryGameManager::LeaveTo(std::string_view scene) {
  // LeaveTo is reached from windows that stopped the clock, so it restores the scale before the
  // next scene loads.
  HideBanner();
  SetTimeScale(1.0f);
  Managers::LoadScene(scene);
}

void StoryGameManager::RestartGame() { LeaveTo(SceneNames::STORY_GAME); }

void StoryGameManager::NextStage() {
  // The same limit decides in Start whether the clear window offers its Next button.
  if (mapCode >= Constants::MAX_MAP) return;
  StorySelection::SelectStage(mapCode + 1);
  LeaveTo(SceneNames::STORY_GAME);
}

void StoryGameManager::GoHome() { LeaveTo(SceneNames::MAIN); }

void StoryGameManager::GoTraining() { LeaveTo(SceneNames::TRAINING); }

void StoryGameManager::ShowKeySettingWindow() {
  HideBanner();
  if (!keySettingWindow) return;
  // The editor lies under the stage's windows: the pause window steps aside while it shows.
  if (Shown(pauseWindow)) {
    Show(pauseWindow, false);
    // Tells Update to show the pause window again. Until then the clock stays at 0, and Continue
    // does nothing because it asks for a visible pause window.
    pausedForKeys_ = true;
  }
  keySettingWindow->Show();
}

// ---- Outcomes ----

void StoryGameManager::OnBlind() {
  if (blindPanel) blindPanel->SetTrigger(BLIND_TRIGGER);
}

void StoryGameManager::GameFailed(Ninja* /*failed*/) {
  if (finished_) return;
  finished_ = true;
  isPlaying = false;
  // Returns the panel to its default state, so a darkness set off just before does not go on over
  // the result.
  if (blindPanel) blindPanel->Play(BLIND_DEFAULT_STATE);
  Show(failedWindow, true);
  ShowBanner();
  SetTimeScale(0.0f);
}

// The first outcome wins, so a failure reported after a clear, or a second clear, is ignored. The
// window opens for everyone; experience, score and rewards need a signed-in player on a version
// that is not a beta.
void StoryGameManager::GameClear(const Achiever& /*data*/) {
  if (finished_) return;
  finished_ = true;
  isPlaying = false;
  ShowBanner();
  // Comes before the score is reported, so the best time shown is the one the backend held before
  // this run's report.
  ShowClearWindow();
  IBackendManager* backend = Backend();
  if (backend == nullptr || !backend->IsLogin()) {
    engine::Log::Debug("Story: not signed in, the clear of stage " + std::to_string(mapCode) + " is not recorded");
  } else if (!backend->IsBetaVersion()) {
    backend->UpdateEXP(mapInfo ? mapInfo->EXP : 0);
    const float best = backend->MyBest();
    // A best of 0 means no time yet. With a best of 12.5 s, a run of 11 s is reported and one of
    // 13 s is not.
    if (best == 0.0f || best > timer) backend->ReportScore(mapCode, timer);
    // A recorded stage below this one marks a first clear: 4 recorded and stage 5 cleared goes to
    // HandleFirstClear, 5 recorded does not. That path returns early, so the skin check below
    // serves repeated clears only, for a player who still lacks the skin.
    if (backend->Stage() < mapCode) {
      HandleFirstClear();
      SetTimeScale(0.0f);
      return;
    }
    if (mapCode == SEASON_END_STAGE && !Owns(Constants::Skins[1])) {
      backend->ReceiveItem(std::string(Constants::Skins[1]),
                           [] { platform::Toast::Show(platform::Localization::Get(msg::SKIN_RECEIVED)); });
    }
  }
  SetTimeScale(0.0f);
}

void StoryGameManager::ShowClearWindow() {
  IBackendManager* backend = Backend();
  SetText(Current, StoryTimerText::TwoDecimals(timer));
  // Without a backend both best times are shown from 0.
  SetText(MyBest, StoryTimerText::TwoDecimals(backend != nullptr ? backend->MyBest() : 0.0f));
  // Nobody has cleared the stage when the sentinel account, which ends every stage's list,
  // is its first row: no world best is known then.
  float worldBest = backend != nullptr ? backend->WorldBest() : 0.0f;
  if (backend != nullptr) {
    const auto& lists = backend->WorldBests();
    // The lists are keyed by stage code, as in "stage7".
    auto list = lists.find("stage" + std::to_string(mapCode));
    if (list != lists.end() && !list->second.empty() && UIHelper::IsEndData(list->second.front().Id)) worldBest = 0.0f;
  }
  SetText(WorldBest, StoryTimerText::TwoDecimals(worldBest));
  Show(clearWindow, true);
}

// False also stands for no backend, so a caller has to check for one before it grants the item.
bool StoryGameManager::Owns(std::string_view item) const {
  IBackendManager* backend = Backend();
  if (backend == nullptr) return false;
  const std::vector<std::string> owned = backend->Characters();
  return std::find(owned.begin(), owned.end(), item) != owned.end();
}

// Records the progress, then pays by stage: silver as a rule, gold instead at GOLD_STAGE, and at
// the season's end silver plus the skin if it is not owned yet.
void StoryGameManager::HandleFirstClear() {
  IBackendManager* backend = Backend();
  if (backend == nullptr) return;
  backend->IncrementStage(mapCode);
  // The reward callback may run after this scene is gone. It holds a reference that can be tested
  // instead of a bare `this`, and writes the setting first because that part does not need the
  // manager.
  const engine::Ref<StoryGameManager> self = this;
  if (mapCode == SEASON_END_STAGE) {
    StorySelection::SetSeason(2);
    StorySelection::SelectStage(StoryMapCode::FromSeasonStage(2, 1));
    platform::Toast::Show(platform::Localization::Get(msg::SEASON_TWO_OPENED));
    if (!Owns(Constants::Skins[1])) {
      backend->ReceiveItem(std::string(Constants::Skins[1]), [self] {
        if (Managers* managers = Managers::Instance(); managers != nullptr && managers->Setting) {
          managers->Setting->IsSkinRewarded = true;
        }
        if (!self) return;
        // The skin effect takes the place of a silver effect that is already showing.
        if (self->SilverEffect) self->SilverEffect->SetActive(false);
        self->ShowEffect(self->SkinEffect.Get());
      });
    }
    backend->UpdateSilver(FIRST_CLEAR_SILVER,
                          [] { platform::Toast::Show(platform::Localization::Get(msg::SILVER_RECEIVED)); }, {});
    ShowEffect(SilverEffect.Get());
  } else if (mapCode == GOLD_STAGE) {
    backend->UpdateGold(FIRST_CLEAR_GOLD,
                        [] { platform::Toast::Show(platform::Localization::Get(msg::GOLD_RECEIVED)); }, {});
    platform::Toast::Show(platform::Localization::Get(msg::MULTIPLAYER_UNLOCKED));
    ShowEffect(GoldEffect.Get());
  } else {
    backend->UpdateSilver(FIRST_CLEAR_SILVER,
                          [] { platform::Toast::Show(platform::Localization::Get(msg::SILVER_RECEIVED)); }, {});
    ShowEffect(SilverEffect.Get());
  }
}

void StoryGameManager::ShowEffect(engine::GameObject* effect) {
  if (effect == nullptr) return;
  // The effects are world particles falling from the top of the view, around the windows.
  if (camGO) {
    const engine::Vec3 at = camGO->transform().Position();
    const auto* view = camGO->GetComponent<engine::Camera>();
    // The orthographic size is half the height of the view, so 0.9 of it lies just under the upper
    // edge: a camera at y 2 with size 5 puts the effect at 6.5.
    const float top = view != nullptr ? view->orthographicSize * 0.9f : 4.0f;
    effect->transform().SetPosition({at.x, at.y + top, 0.0f});
  }
  effect->SetActive(true);
  engine::Transform* particle = effect->transform().Find(EFFECT_PARTICLE);
  if (particle == nullptr) return;
  // GameClear stops the clock right after this, and particles on scaled time would freeze with it.
  if (auto* unscaled = particle->gameObject().GetComponent<UnscaledTimeParticle>()) unscaled->isPlay = true;
  if (auto* system = particle->gameObject().GetComponent<engine::ParticleSystem>()) system->Play();
}

// ---- Banners ----

void StoryGameManager::ShowBanner() {
  IBackendManager* backend = Backend();
  // At most one banner is made per manager, and none for a player without ads. The test for an
  // empty list also protects the `size() - 1` below from wrapping around.
  if (backend == nullptr || backend->NoAd() || banner || Banners.empty()) return;
  std::uniform_int_distribution<std::size_t> pick(0, Banners.size() - 1);
  const std::size_t index = pick(GetEngine().Random());
  engine::Transform* parent = blindPanel ? blindPanel->transform().Parent() : nullptr;
  banner = GetEngine().Instantiate(Banners[index], {}, 0.0f, parent);
  // Only the first two banners can be links, each with the address at its own index. A banner at
  // index 2, or one without an address, is shown but gets no press action.
  if (!banner || index >= 2 || index >= BannerUrls.size()) return;
  if (auto* button = banner->GetComponentInChildren<engine::Button>()) {
    // Copied into the listener, which then depends neither on this manager nor on its list.
    const std::string url = BannerUrls[index];
    button->onClick.AddListener([url] {
      if (Managers* managers = Managers::Instance(); managers != nullptr && managers->Setting) {
        managers->Setting->OpenURL(url);
      }
    });
  }
}

void StoryGameManager::HideBanner() {
  // Concerns the ad manager's banner, not the object that ShowBanner keeps in `banner`.
  if (IAdManager* ad = Ad()) ad->HideBanner();
}

// ---- Destruction ----

void StoryGameManager::OnDestroy() {
  HideBanner();
  SetTimeScale(1.0f);
  // The count lives in the engine's game state, so it adds up over several stages and restarts.
  // With an interval of 3, the third destroyed manager would show the ad and start again from 0;
  // the count also restarts when there is no ad manager.
  int& plays = GameState::Of(GetEngine()).storyPlays;
  ++plays;
  SuccessObserver::Clear();
  FailedObserver::Clear();
  // The subscription's callback uses `this` and must not outlive it.
  blindListener_.Reset();
  if (plays >= INTERSTITIAL_EVERY) {
    plays = 0;
    if (IAdManager* ad = Ad()) ad->ShowInterstitial();
  }
}

}  // namespace game
