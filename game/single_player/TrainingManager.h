#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/Vector.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "platform/events/EventBus.h"

namespace engine {
class Animator;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class FallOutOfMap;
class GameController;
class Map;
class Ninja;

// Runs a story map as practice in "TrainingScene": the same map and ninja as the story stage,
// played at once without start window, timer, records or rewards, with four tools on screen:
// invincibility (failures are ignored), touch-to-teleport, unlimited weapons and a movable
// respawn point. A failure respawns the ninja at the respawn point; reaching the goal does
// nothing.
//
// State: playing (time scale 1) <-> paused (0). The toggles and the respawn-point request are
// independent of it and last until the scene is left.
class TrainingManager : public engine::Component {
 public:
  static constexpr std::string_view BLIND_TRIGGER = "Blind";
  // Seconds the respawn point keeps following the finger before the request ends.
  static constexpr float RESPAWN_POINT_DELAY = 0.1f;

  // Set on the scene.
  std::int32_t mapCode = 1;                       // replaced at creation by the stage selection, when there is one
  engine::Ref<engine::GameObject> camGO;          // Camera + FollowCamera
  engine::Ref<engine::Animator> blindPanel;       // full-screen darkness
  engine::Ref<engine::GameObject> MessageHolder;  // its first text child shows the message
  engine::Ref<engine::Text> InvicibleText, TeleportText, KunaiText;  // the toggle buttons' labels
  engine::Ref<engine::GameObject> pauseWindow;
  engine::Ref<engine::GameObject> SpawnPoint;  // its position is the respawn point

  // Run time.
  engine::Ref<Ninja> ninja;
  engine::Ref<GameController> controller;
  engine::Ref<Map> mapInfo;
  bool isPlaying = true;
  bool isInvicible = false;
  bool isTeleport = false;
  bool isRespawnPoint = false;  // the next touch outside the buttons moves the respawn point

  // Buttons.
  void OnInvicibleClicked();
  void OnTeleportClicked();
  void OnKunaiClicked();
  void OnRespawnClicked();
  void Pause();
  void Continue();
  void GoMainScene();
  void GoStoryScene();  // the same stage for real
  void RestartGame();

  // Observers and events.
  void OnFailed(Ninja* failed);
  void OnBlind();

  // Why the stage could not be set up; empty when it runs.
  const std::string& SetupError() const { return setupError_; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  engine::Routine MoveRespawnPoint(engine::Vec2 screenPosition);
  void ShowMessage(std::string_view key);
  void HideMessage();
  void SetTimeScale(float scale);
  void LeaveTo(std::string_view scene);
  void SetupFailed(std::string why);

  std::string setupError_;
  engine::Ref<FallOutOfMap> fall_;  // the loaded map's
  platform::EventSubscription blindListener_;
};

}  // namespace game
