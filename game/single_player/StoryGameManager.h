#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/level_objects/Achiever.h"
#include "platform/events/EventBus.h"

namespace engine {
class Animator;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class GameController;
class IAdManager;
class IBackendManager;
class KeySettingWindow;
class Map;
class Ninja;

// Runs one story stage in "StoryGameScene": loads the stage's map ("Story/Map" + display
// code), gives its ninja the scene's controls, freezes the game behind the start window
// until a touch or the space key, times the run and ends it on the first success or
// failure the observers report. A clear goes to the backend as a timed record (only when it
// beats the known best), and the first clear of a stage advances the story and pays its
// reward. Also the pause, failure and clear windows, promotion banners, the darkness effect,
// touch-teleport for the configured names and an interstitial every third stage left.
//
// State: start window (time scale 0) -> playing (1) -> paused (0) / cleared (0) / failed (0).
class StoryGameManager : public engine::Component {
 public:
  static constexpr std::int32_t FIRST_CLEAR_GOLD = 1000;
  static constexpr std::int32_t FIRST_CLEAR_SILVER = 500;
  static constexpr std::int32_t GOLD_STAGE = 3;        // its first clear opens multiplayer
  static constexpr std::int32_t SEASON_END_STAGE = 8;  // last stage of season 1
  static constexpr int INTERSTITIAL_EVERY = 3;         // stage scenes left per interstitial
  static constexpr std::string_view BLIND_TRIGGER = "Blind";
  static constexpr std::string_view BLIND_DEFAULT_STATE = "Default";
  static constexpr std::string_view GOLD_EFFECT = "GoldEffect", SILVER_EFFECT = "SilverEffect",
                                    SKIN_EFFECT = "SkinEffect", EFFECT_PARTICLE = "Particle";

  // Set on the scene.
  std::int32_t mapCode = 1;                     // replaced at creation by the stage selection, when there is one
  engine::Ref<engine::GameObject> camGO;        // Camera + FollowCamera
  engine::Ref<engine::Animator> blindPanel;     // full-screen darkness
  engine::Ref<engine::GameObject> startWindow;  // its "Panel/Content" text shows the introduction
  engine::Ref<engine::GameObject> failedWindow, clearWindow, pauseWindow;
  engine::Ref<KeySettingWindow> keySettingWindow;  // the controls' own when not set
  engine::Ref<engine::Text> Timer;
  engine::Ref<engine::Text> Current, MyBest, WorldBest;
  std::vector<std::string> Banners;     // template paths of the promotion banners
  std::vector<std::string> BannerUrls;  // store addresses of banners 0 and 1

  // Run time.
  bool isPlaying = false;
  engine::Ref<Ninja> ninja;
  engine::Ref<GameController> controller;
  engine::Ref<Map> mapInfo;
  engine::Ref<engine::GameObject> GoldEffect, SilverEffect, SkinEffect;
  float timer = 0.0f;     // seconds of play
  std::string timerText;  // general form of `timer`
  engine::Ref<engine::GameObject> banner;

  // Buttons.
  void Pause();
  void Continue();
  void RestartGame();
  void NextStage();  // the following stage, when there is one to play
  void GoHome();
  void GoTraining();
  void ShowKeySettingWindow();

  // Observers and events.
  void OnBlind();
  void GameFailed(Ninja* failed);
  void GameClear(const Achiever& data);

  void ShowBanner();
  void ShowClearWindow();
  void HandleFirstClear();

  // True once a success or failure has ended the run; later reports change nothing.
  bool Finished() const { return finished_; }
  // Why the stage could not be set up; empty when it runs.
  const std::string& SetupError() const { return setupError_; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  static IBackendManager* Backend();
  static IAdManager* Ad();
  void SetTimeScale(float scale);
  void LeaveTo(std::string_view scene);
  void ShowEffect(engine::GameObject* effect);
  void HideBanner();
  void SetupFailed(std::string why);
  // The start window's press: the window goes and the timed run begins.
  void BeginRun();
  void TryTeleport();
  bool Owns(std::string_view item) const;

  bool finished_ = false;
  bool pausedForKeys_ = false;
  std::string setupError_;
  platform::EventSubscription blindListener_;
};

}  // namespace game
