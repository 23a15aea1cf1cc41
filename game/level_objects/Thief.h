#pragma once

#include <string_view>

#include "engine/core/Component.h"

namespace engine {
class ComponentRegistry;
}

namespace game {

// An enemy that can be stomped: a ninja touching one of its colliders whose object's name
// contains "Head" deals it one hit with no attacker (on its Hittable, the Destroyable of its
// template); touching any other of its colliders fails that ninja.
class Thief : public engine::Component {
 public:
  static constexpr std::string_view HEAD = "Head";

  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

  static void Register(engine::ComponentRegistry& registry);
};

}  // namespace game
