#pragma once

#include <string>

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

// A window of a play scene, built hidden under `canvas`: a dim veil over the whole screen that
// takes the input while it shows (engine::ModalLayer: no key or touch reaches the game behind
// it, nor does the press that closes it), with the centred child "Panel", `panelHeight` canvas
// units high.
engine::GameObject* BuildPlayWindow(engine::GameObject& canvas, std::string name, float panelHeight);

}  // namespace game
