#pragma once

#include <string_view>

namespace engine {
class ComponentRegistry;
class Engine;
}  // namespace engine

namespace game {

class MultiGameManager;

// Registers the match managers and the trap seam for data.
void RegisterOnlineMatchComponents(engine::ComponentRegistry& registry);
// Registers them with the global registry and the scenes "RacingNormalScene",
// "RacingRankScene" and "SurvivalNormalScene".
void InstallOnlineMatches(engine::Engine& engine);

// A match scene: the bootstrap, the main camera with a follow camera (the camera rig), the
// controls, and the canvas template `canvas`, whose root carries the scene's manager; the
// manager is handed the rig and the controls before it wakes. Null when the canvas did not build.
MultiGameManager* BuildMatchScene(engine::Engine& engine, std::string_view canvas);

}  // namespace game
