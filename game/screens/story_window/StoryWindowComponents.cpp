/*
 * Forwards one registry to both story window components, so a single call makes them available
 * together.
 */
#include "game/screens/story_window/StoryWindowComponents.h"

#include "game/screens/story_window/MapIcon.h"
#include "game/screens/story_window/StoryWindow.h"

namespace game {

void RegisterStoryWindowComponents(engine::ComponentRegistry& registry) {
  StoryWindow::Register(registry);
  MapIcon::Register(registry);
}

}  // namespace game
