#pragma once

namespace engine {
class Engine;
}

namespace game {

class TrainingManager;

// The training scene, built in code (its buttons call the manager's methods):
//   Managers (the bootstrap)
//   Main Camera            Camera + FollowCamera (the manager's camGO)
//   ControlsCanvas         the "UI/Controls" template: controls and the key layout editor
//   TrainingCanvas         screen canvas over the controls (sorting order 20):
//     Tools/{InvincibleButton, TeleportButton, KunaiButton, RespawnButton}:
//                          the tool buttons, a 2 × 2 grid at the top
//     PauseButton, MessageHolder/Message, BlindPanel (Image + Animator + AnimatedImage),
//     PauseWindow/Panel/{Title, Continue, Restart, Story, Home}
//   SpawnPoint             the respawn point, a faint marker in the world
//   TrainingManager
// The map itself is loaded by the manager when it starts.
struct TrainingScene {
  static TrainingManager* Build(engine::Engine& engine);
};

}  // namespace game
