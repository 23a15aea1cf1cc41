#pragma once

#include "engine/base/Vector.h"
#include "engine/core/Ref.h"
#include "platform/multiplayer/NetworkBehaviour.h"

namespace engine {
class ComponentRegistry;
class ParticleSystem;
class Rigidbody2D;
}  // namespace engine

namespace game {

// A flame that flies sideways. Created through the multiplayer service it takes its
// horizontal speed from the instantiation data (index 0, a float); created locally it gets
// it from its creator through SetVelocity. Its deadliness comes from its template.
class Fire : public platform::multiplayer::NetworkBehaviour {
 public:
  engine::Ref<engine::ParticleSystem> particle;  // the particle effect among its children
  engine::Ref<engine::Rigidbody2D> body;

  // Sets the body's velocity and faces the particles: unflipped when the x velocity is above
  // 0, flipped otherwise. Flipping mirrors the particles' emission direction horizontally.
  void SetVelocity(engine::Vec2 velocity);
  bool IsFlipped() const { return flipped_; }

  void Awake() override;
  void OnNetworkInstantiate(const platform::multiplayer::MessageInfo& info) override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  engine::Vec2 unflippedDirection_{1.0f, 0.0f};  // the particles' direction as the template gives it
  bool flipped_ = false;
};

}  // namespace game
