#pragma once

namespace engine {
class ComponentRegistry;
class Engine;
}  // namespace engine

namespace game {

// Registers the single-player components for data (AnimatedImage, the boss stage managers).
void RegisterSinglePlayerComponents(engine::ComponentRegistry& registry);
// Registers the scene "StoryGameScene", the promotion banner templates and the components,
// and makes the backend manager's selected stage follow the story selection.
void InstallSinglePlayer(engine::Engine& engine);

}  // namespace game
