#pragma once

namespace engine {
class ComponentRegistry;
class Engine;
}  // namespace engine

namespace game {

// Registers Ninja, MultiPlayer and KunaiJumpAssistant with their data fields.
void RegisterNinjaComponents(engine::ComponentRegistry& registry);
// Installs what the ninja template needs at run time (the data template "Ninja" itself comes
// from assets/Ninja.json through the data loader).
void InstallNinja(engine::Engine& engine);

}  // namespace game
