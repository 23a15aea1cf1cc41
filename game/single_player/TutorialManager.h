#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/level_objects/Achiever.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class GameController;
class KeySettingWindow;
class Ninja;

// Teaches the controls in "TutorialScene", one step at a time, on a map of small practice
// sections. Each step shows the instruction "tutorial<step>" from the text table, activates
// only its section, puts the ninja at the step's start and may point at the control to use.
// A success in the section advances; a failure puts the ninja back at the step's start.
//
//   step | section     | pointer      | ninja at
//   0    | Levels[0]   | weapon       | spawnPositions[0]
//   1    | Levels[1]   | slide        | spawnPositions[1]
//   2    | none: the key layout editor opens; only Clear2Stage() advances
//   3    | Levels[2]   | jump         | spawnPositions[3]
//   4-7  | Levels[s-1] | hidden       | spawnPositions[s]
//   8    | none: the clear window opens; the ninja stays where it is
class TutorialManager : public engine::Component {
 public:
  static constexpr std::int32_t EDITOR_STEP = 2;
  static constexpr std::int32_t LAST_STEP = 8;  // the clear window
  static constexpr std::size_t SPAWN_COUNT = 8;
  static constexpr std::size_t LEVEL_COUNT = 7;
  static constexpr float ORTHOGRAPHIC_SIZE = 6.0f;
  static constexpr float INDICATOR_HEIGHT = 180.0f;  // above the control's centre, canvas units
  static constexpr std::string_view MESSAGE_KEY_PREFIX = "tutorial";

  // Set on the scene.
  std::vector<engine::Ref<engine::GameObject>> spawnPositions;  // by step, 0 to 7
  std::vector<engine::Ref<engine::GameObject>> Levels;          // the sections
  engine::Ref<engine::GameObject> mapGO;                        // its first polygon collider confines the camera
  engine::Ref<engine::GameObject> camGO;                        // Camera + FollowCamera
  engine::Ref<engine::GameObject> Indicator;
  engine::Ref<engine::Text> Message;  // its parent has a horizontal layout group
  engine::Ref<engine::GameObject> slideButton, jumpButton, weaponButton;
  engine::Ref<engine::GameObject> ClearWindow, PauseWindow;
  engine::Ref<KeySettingWindow> keySettingWindow;
  engine::Ref<engine::GameObject> ninja;
  engine::Ref<GameController> controller;  // found among the scene's roots when not set

  // Run time.
  std::int32_t stage = 0;

  // The localization key of a step's instruction.
  static std::string MessageKey(std::int32_t step);

  // Observers.
  void OnSuccess(const Achiever& data);
  void OnFailed(Ninja* failed);

  // Buttons.
  void Clear2Stage();  // the player is done with the key layout editor (step 2 only)
  void Pause();
  void Continue();
  void Restart();
  void GoHome();

  void UpdateStage(std::int32_t step);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void PointAt(const engine::Ref<engine::GameObject>& control);
  void HidePointer();
  void ActivateLevel(std::size_t index);
  void PlaceNinja(std::int32_t step);
  void ShowMessage(std::int32_t step);
  void SetUpCamera();
  void SetTimeScale(float scale);
  Ninja* TheNinja() const;
};

}  // namespace game
