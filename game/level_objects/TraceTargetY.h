#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ComponentRegistry;
class GameObject;
}  // namespace engine

namespace game {

// Follows another object's height: every frame its y becomes the target's (x and z stay).
class TraceTargetY : public engine::Component {
 public:
  engine::Ref<engine::GameObject> Target;
  // Data form of Target: a path looked up near this object (see FindNear) when it wakes; a
  // path that finds nothing is logged. Code may set Target directly instead.
  std::string TargetPath;

  void Awake() override;
  void Update() override;

  static void Register(engine::ComponentRegistry& registry);
};

}  // namespace game
