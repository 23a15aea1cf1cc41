/*
 * Moves a flame and turns its particles to match. Awake finds the effect and the body and must run
 * before SetVelocity, which relies on both; network creation ends in SetVelocity as well, so the
 * facing rule lives in one place.
 */
#include "game/level_objects/Fire.h"

#include <optional>

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "platform/multiplayer/NetworkView.h"
#include "platform/multiplayer/ValueConversion.h"

namespace game {

void Fire::Awake() {
  if (!particle) particle = GetComponentInChildren<engine::ParticleSystem>(true);
  if (!body) body = GetComponent<engine::Rigidbody2D>();
  // Saved before any flip, so repeated SetVelocity calls mirror the original direction and not one
  // already mirrored.
  if (engine::ParticleSystem* effect = particle.Get()) unflippedDirection_ = effect->direction;
  if (!body) engine::Log::Error("Fire on '" + gameObject().Name() + "': the object has no Rigidbody2D");
}

void Fire::SetVelocity(engine::Vec2 velocity) {
  if (engine::Rigidbody2D* rigidbody = body.Get()) rigidbody->SetVelocity(velocity);
  // An x velocity of exactly 0 counts as flipped.
  flipped_ = !(velocity.x > 0.0f);
  if (engine::ParticleSystem* effect = particle.Get()) {
    effect->direction = {flipped_ ? -unflippedDirection_.x : unflippedDirection_.x, unflippedDirection_.y};
  }
}

void Fire::OnNetworkInstantiate(const platform::multiplayer::MessageInfo& /*info*/) {
  const platform::multiplayer::NetworkView* view = networkView();
  std::optional<float> speed;
  if (view != nullptr && !view->InstantiationData().empty()) {
    speed = platform::multiplayer::AsFloat(view->InstantiationData()[0]);
  }
  // An empty optional marks missing data, so a transmitted speed of 0 is still accepted as a
  // value.
  if (!speed) {
    engine::Log::Error("Fire '" + gameObject().Name() +
                       "': instantiation data must be [horizontal speed]; the flame stays where it is");
    return;
  }
  SetVelocity({*speed, 0.0f});
}

void Fire::Register(engine::ComponentRegistry& registry) { registry.Register<Fire>("Fire"); }

}  // namespace game
