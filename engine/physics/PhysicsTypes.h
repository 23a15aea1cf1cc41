#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Vector.h"

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;

// Surface of a collider.
struct PhysicsMaterial2D {
  float friction = 0.4f;    // Coulomb friction, usually 0 to 1
  float bounciness = 0.0f;  // restitution, 0 (no bounce) to 1 (elastic)
};

// An axis-aligned box in world units.
struct Bounds2D {
  Vec2 min;
  Vec2 max;
  Vec2 Center() const { return (min + max) * 0.5f; }
  Vec2 Size() const { return max - min; }
  bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

struct ContactPoint2D {
  Vec2 point;   // world position
  Vec2 normal;  // unit normal pointing from the other collider towards the receiver's
};

// What a collision callback receives. From the receiver's side: `collider` is the other
// collider, `otherCollider` the receiver's own one (several colliders of one object tell
// their contacts apart by it).
struct Collision2D {
  Collider2D* collider = nullptr;
  Collider2D* otherCollider = nullptr;
  GameObject* gameObject = nullptr;  // the other collider's object
  Rigidbody2D* rigidbody = nullptr;  // the other collider's body, null when static
  Vec2 relativeVelocity;             // other body's velocity minus the receiver's, units per second
  std::vector<ContactPoint2D> contacts;
};

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vec2 point;
  Vec2 normal;
  float distance = 0.0f;  // world units from the origin
  float fraction = 0.0f;  // 0 to 1 along the cast
  explicit operator bool() const { return collider != nullptr; }
};

// Every layer.
inline constexpr std::uint32_t ALL_LAYERS = 0xFFFFFFFFu;

}  // namespace engine
