/*
 * Hands the registry to the Register method of each physics component type, so a new type becomes
 * known to the engine by adding its call here.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
  Rigidbody2D::Register(registry);
  BoxCollider2D::Register(registry);
  CircleCollider2D::Register(registry);
  PolygonCollider2D::Register(registry);
  EdgeCollider2D::Register(registry);
  FixedJoint2D::Register(registry);
  HingeJoint2D::Register(registry);
  DistanceJoint2D::Register(registry);
}

}  // namespace engine
