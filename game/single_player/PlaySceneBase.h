#pragma once

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace game {

// What every single-player scene starts with: the bootstrap, the main camera with a follow
// camera (its target and bounds are set once the stage is loaded), and the controls. Their
// canvases and windows are templates: the play windows are built from the chrome of
// assets/UI/Windows/Play/ (Window: a dim veil that takes the input while it shows, as an
// engine::ModalLayer, around the centred "Panel"; Title; Button), the shared parts of the
// canvases (PauseButton, BlindPanel) lie in assets/UI/StoryGame/.
struct PlaySceneBase {
  engine::GameObject* camera = nullptr;
  engine::GameObject* controls = nullptr;  // the "UI/Controls" canvas; null if it did not build
};

PlaySceneBase BuildPlaySceneBase(engine::Engine& engine);

}  // namespace game
