#pragma once

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace game {

// What every single-player scene starts with: the bootstrap, the main camera with a follow
// camera (its target and bounds are set once the stage is loaded), and the controls.
struct PlaySceneBase {
  engine::GameObject* camera = nullptr;
  engine::GameObject* controls = nullptr;  // the "UI/Controls" canvas; null if it did not build
};

PlaySceneBase BuildPlaySceneBase(engine::Engine& engine);

}  // namespace game
