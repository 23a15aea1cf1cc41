/*
 * Builds the controller path for a skin and routes animation parameters through the object's
 * NetworkAnimator when it has one; without it, the throw trigger falls back to the plain animator.
 */
#include "game/character/NinjaAnimation.h"

#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "platform/multiplayer/NetworkAnimator.h"

namespace game {

std::string NinjaAnimation::ControllerPath(std::string_view skin) {
  std::string path = "Animations/Characters/";
  path.append(skin).append("/").append(skin);
  return path;
}

void NinjaAnimation::Synchronize(engine::GameObject& ninja) {
  auto* sync = ninja.GetComponent<platform::multiplayer::NetworkAnimator>();
  if (sync == nullptr) {
    engine::Log::Error("Ninja '" + ninja.Name() + "': no NetworkAnimator, its animation stays local");
    return;
  }
  // VelocityX and IsStunned are left out: each copy derives them itself, from its body's velocity
  // and its own stun timer.
  sync->SetParameterSynchronized(std::string(IS_JUMPING), engine::ParameterType::Bool);
  sync->SetParameterSynchronized(std::string(IS_SLIDING), engine::ParameterType::Bool);
  sync->SetParameterSynchronized(std::string(IS_ROPE), engine::ParameterType::Bool);
  sync->SetParameterSynchronized(std::string(IS_THROW), engine::ParameterType::Trigger);
}

void NinjaAnimation::FireThrow(engine::GameObject& ninja, engine::Animator& animator) {
  if (auto* sync = ninja.GetComponent<platform::multiplayer::NetworkAnimator>()) {
    // Only one of the two paths fires, so the trigger is not set twice for one throw.
    sync->SetTrigger(IS_THROW);
  } else {
    animator.SetTrigger(IS_THROW);
  }
}

}  // namespace game
