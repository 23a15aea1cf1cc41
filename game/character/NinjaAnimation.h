#pragma once

#include <string>
#include <string_view>

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace game {

// The ninja's animation parameters (literals of the skins' animation controllers) and where
// the controllers live.
struct NinjaAnimation {
  static constexpr std::string_view IS_JUMPING = "IsJumping";
  static constexpr std::string_view IS_SLIDING = "IsSliding";
  static constexpr std::string_view IS_ROPE = "IsRope";
  static constexpr std::string_view IS_THROW = "IsThrow";
  static constexpr std::string_view VELOCITY_X = "VelocityX";
  // Shown while stunned; local to each copy (every copy counts its own stun down).
  static constexpr std::string_view IS_STUNNED = "IsStunned";

  // "Animations/Characters/<skin>/<skin>".
  static std::string ControllerPath(std::string_view skin);
  // Marks the three flags and the throw trigger for synchronisation to the remote copies,
  // on the object's animation-sync component; logged once when the object has none.
  static void Synchronize(engine::GameObject& ninja);
  // Fires "IsThrow" through the animation-sync component when the object has one (so the
  // copies see it), else on the animator alone.
  static void FireThrow(engine::GameObject& ninja, engine::Animator& animator);
};

}  // namespace game
