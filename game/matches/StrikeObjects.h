#pragma once

#include <string_view>

#include "engine/base/Vector.h"
#include "protocol/Value.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace game {

// Creates the object an attack strikes with (a stone, a flame), unturned, at `position`:
// outside a room a local copy of the template; in a room only the master client creates it,
// through the multiplayer service with `data` as its instantiation data, so every client gets
// the same one; other clients create nothing (null). A template that cannot be built is
// logged by the engine or the service, and null is returned.
engine::GameObject* CreateStrikeObject(engine::Engine& engine, std::string_view prefab, engine::Vec3 position,
                                       protocol::ValueArray data = {});

}  // namespace game
