#pragma once

namespace engine {

class ComponentRegistry;

// Registers every component of the user-interface toolkit, so scenes and templates written
// as data can build interfaces.
void RegisterUIComponents(ComponentRegistry& registry);

}  // namespace engine
