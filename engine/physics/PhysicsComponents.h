#pragma once

namespace engine {

class ComponentRegistry;

// Registers every physics component type (bodies, colliders, joints) with its fields.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
