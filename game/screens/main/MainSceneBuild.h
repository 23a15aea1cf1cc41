#pragma once

#include <string>
#include <string_view>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace game {

class MainScene;

// A menu scene's canvas: the menus' backdrop colour over the whole screen.
inline constexpr std::string_view MENU_CANVAS_TEMPLATE = "UI/Screens/MenuCanvas";
// The main screen's canvas: the menu canvas with the panning background, the top bar, the
// season header and boxes, the online buttons and the round buttons that open the windows.
inline constexpr std::string_view MAIN_CANVAS_TEMPLATE = "UI/Screens/MainCanvas";

// The camera of a menu scene.
void BuildMenuCamera(engine::Engine& engine);
// The canvas of template `path`, named `name`; null (the engine has logged why) when the
// template cannot be built.
engine::GameObject* BuildMenuCanvas(engine::Engine& engine, std::string name,
                                    std::string_view path = MENU_CANVAS_TEMPLATE);

// The scene "MainScene": the bootstrap, the camera and the main screen's canvas with its
// windows (templates over the canvas, in the order they lie over each other) and stage icons.
MainScene* BuildMainScene(engine::Engine& engine);

}  // namespace game
