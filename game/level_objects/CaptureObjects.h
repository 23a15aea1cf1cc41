#pragma once

#include "engine/core/Component.h"

namespace engine {
class ComponentRegistry;
}

namespace game {

// A sink: whatever enters its trigger or hits it is destroyed. Outside an online room the
// object goes locally. In a room only networked objects this client controls go, for every
// member, through the multiplayer service; other members' objects are left to their owners'
// own sink, and objects that are not networked stay.
class CaptureObjects : public engine::Component {
 public:
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  void Capture(engine::GameObject& other);
};

}  // namespace game
