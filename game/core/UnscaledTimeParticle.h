#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ComponentRegistry;
class ParticleSystem;
}  // namespace engine

namespace game {

// Keeps a particle effect running while the game is frozen: every frame, while `isPlay` is
// set and the time scale is below 0.01, advances its own effect (children included, without
// restarting it) by the real frame time. At a higher time scale the effect runs on its own.
class UnscaledTimeParticle : public engine::Component {
 public:
  static constexpr float FROZEN_TIME_SCALE = 0.01f;

  bool isPlay = false;
  engine::Ref<engine::ParticleSystem> particle;  // its own, taken when it wakes

  void Awake() override;
  void Update() override;

  static void Register(engine::ComponentRegistry& registry);
};

}  // namespace game
