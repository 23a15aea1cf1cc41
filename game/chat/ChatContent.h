#pragma once

namespace engine {
class Engine;
}

namespace game {

// Registers the chat box's component, so that its template (ChattingScroll::TEMPLATE, read
// from assets/UI/Chat/ by the data loader) builds.
void InstallChat(engine::Engine& engine);

}  // namespace game
