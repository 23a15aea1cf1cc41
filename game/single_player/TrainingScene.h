#pragma once

#include <string_view>

namespace engine {
class Engine;
}

namespace game {

class TrainingManager;

// The training scene (its buttons call the manager's methods):
//   Managers (the bootstrap)
//   Main Camera            Camera + FollowCamera (the manager's camGO)
//   ControlsCanvas         the "UI/Controls" template: controls and the key layout editor
//   TrainingCanvas         the CANVAS template over the controls (sorting order 20):
//     Tools/{InvincibleButton, TeleportButton, KunaiButton, RespawnButton}:
//                          the tool buttons, a 2 × 2 grid at the top
//     MessageHolder/Message, PauseButton, BlindPanel (Image + Animator + AnimatedImage),
//     and the PAUSE_WINDOW template over them, hidden: PauseWindow/Panel/{Title, Home, Story,
//     Restart, Continue}
//   SpawnPoint             the respawn point, a faint marker in the world
//   TrainingManager
// The map itself is loaded by the manager when it starts.
struct TrainingScene {
  static constexpr std::string_view CANVAS = "UI/Screens/TrainingCanvas";
  static constexpr std::string_view PAUSE_WINDOW = "UI/Windows/Training/PauseWindow";

  static TrainingManager* Build(engine::Engine& engine);
};

}  // namespace game
