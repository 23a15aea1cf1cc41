/*
 * Advances a particle effect by hand, one real frame at a time, while game time stands almost
 * still.
 */
#include "game/core/UnscaledTimeParticle.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"

namespace game {

void UnscaledTimeParticle::Awake() { particle = GetComponent<engine::ParticleSystem>(); }

void UnscaledTimeParticle::Update() {
  if (!isPlay || engine::Time::TimeScale() >= FROZEN_TIME_SCALE) return;
  // The final false continues from the state the previous frame left; restarting would show the
  // effect's first instant again and again.
  if (engine::ParticleSystem* effect = particle.Get()) effect->Simulate(engine::Time::UnscaledDeltaTime(), true, false);
}

void UnscaledTimeParticle::Register(engine::ComponentRegistry& registry) {
  registry.Register<UnscaledTimeParticle>("UnscaledTimeParticle", [](engine::FieldList<UnscaledTimeParticle>& fields) {
    fields.Add("isPlay", &UnscaledTimeParticle::isPlay);
  });
}

}  // namespace game
