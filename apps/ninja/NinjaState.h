#pragma once

#include <nlohmann/json.hpp>

namespace game {
class Ninja;
}

namespace apps {

// What a headless run prints about the player's ninja: position and velocity (world units,
// per second), facing (-1 left, 1 right), the animation flags, weapons left and the stun.
nlohmann::json DescribeNinja(const game::Ninja& ninja);

}  // namespace apps
