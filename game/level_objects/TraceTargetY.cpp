/*
 * Keeps an object level with a target. Awake resolves the target once from its path, and Update
 * then copies the target's world height each frame.
 */
#include "game/level_objects/TraceTargetY.h"

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "game/level_objects/HazardsContent.h"

namespace game {

void TraceTargetY::Awake() {
  // A target set by code before waking wins over the path; an empty path is allowed and logs
  // nothing.
  if (Target || TargetPath.empty()) return;
  if (engine::Transform* found = FindNear(transform(), TargetPath)) {
    Target = &found->gameObject();
    return;
  }
  engine::Log::Error("TraceTargetY on '" + gameObject().Name() + "': no target at '" + TargetPath + "'");
}

void TraceTargetY::Update() {
  const engine::GameObject* target = Target.Get();
  // Without a target the object stays at its current height.
  if (target == nullptr) return;
  const engine::Vec3 position = transform().Position();
  transform().SetPosition({position.x, target->transform().Position().y, position.z});
}

void TraceTargetY::Register(engine::ComponentRegistry& registry) {
  registry.Register<TraceTargetY>("TraceTargetY", [](engine::FieldList<TraceTargetY>& fields) {
    fields.Add("TargetPath", &TraceTargetY::TargetPath);
  });
}

}  // namespace game
