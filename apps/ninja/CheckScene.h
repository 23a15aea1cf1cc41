#pragma once

#include <string_view>

namespace engine {
class Engine;
}

namespace apps {

// The visual check scene: the controls over a small test map followed by the camera,
// sprites drawn every way the renderer can (sheet rects, mirrored, tinted, faded, scaled,
// turned, by sorting order), particles, a dissolving sprite, a lightning bolt, a name tag on
// a world canvas, Korean rich text, every widget of the toolkit and stacked toasts.
inline constexpr std::string_view CHECK_SCENE = "CheckScene";

struct CheckSceneOptions {
  int extraSprites = 0;       // more sprites scattered over the view (for the render benchmark)
  bool fullScreenUi = false;  // a grid of labelled buttons over the whole screen (the same)
};

// Registers the scene (after the game core, whose bootstrap it places first).
void RegisterCheckScene(engine::Engine& engine, CheckSceneOptions options = {});

}  // namespace apps
