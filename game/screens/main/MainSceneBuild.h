#pragma once

#include <functional>
#include <string>

#include "engine/render/Color.h"
#include "engine/ui/UIBuilder.h"
#include "game/screens/common/WindowStyle.h"

namespace engine {
class Button;
class Engine;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class MainScene;

// The label of a button, found in an inactive window as well.
engine::Text* CaptionOf(engine::Button& button);

// The camera of a menu scene.
void BuildMenuCamera(engine::Engine& engine);
// A screen canvas with the menus' backdrop colour over the whole screen.
engine::GameObject& BuildMenuCanvas(engine::Engine& engine, std::string name);

// The scene "MainScene": the bootstrap, the camera and the main screen's canvas with its
// background, top bar, season and stage icons, online buttons, window buttons and windows.
MainScene* BuildMainScene(engine::Engine& engine);

}  // namespace game
