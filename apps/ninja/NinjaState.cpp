/*
 * Turns the ninja's current state into one JSON object without changing the ninja.
 */
#include "apps/ninja/NinjaState.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/character/Ninja.h"

namespace apps {

nlohmann::json DescribeNinja(const game::Ninja& ninja) {
  const engine::Rigidbody2D* body = ninja.Body();
  const engine::Vec3 at = ninja.transform().Position();
  // The rigid body's values are preferred; without a body the transform gives the position and the
  // velocity is a default Vec2.
  const engine::Vec2 position = body != nullptr ? body->Position() : engine::Vec2{at.x, at.y};
  const engine::Vec2 velocity = body != nullptr ? body->Velocity() : engine::Vec2{};
  // nlohmann makes an object of the outer list because its entries are pairs starting with a
  // string, and arrays of the inner number pairs.
  return {{"position", {position.x, position.y}},
          {"velocity", {velocity.x, velocity.y}},
          {"facing", ninja.FacingLeft() ? -1 : 1},
          {"jumping", ninja.IsJumping()},
          {"sliding", ninja.IsSliding()},
          {"rope", ninja.IsRope()},
          {"weapons", ninja.CurrentWeapon},
          {"stunned", ninja.IsStunned()},
          {"stun", ninja.StunTimer},
          {"invincible", ninja.IsInvincibility()}};
}

}  // namespace apps
