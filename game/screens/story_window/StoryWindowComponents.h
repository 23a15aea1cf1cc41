#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// Registers the story window's components (StoryWindow, MapIcon) by name.
void RegisterStoryWindowComponents(engine::ComponentRegistry& registry);

}  // namespace game
