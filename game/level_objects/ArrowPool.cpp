/*
 * Takes an arrow from the base pool, prepares it and then activates it, giving the caller null on
 * failure.
 */
#include "game/level_objects/ArrowPool.h"

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "game/level_objects/Arrow.h"

namespace game {

engine::GameObject* ArrowPool::Init(engine::Vec3 position, float xScale) {
  engine::GameObject* object = Get();
  if (object == nullptr) return nullptr;
  Arrow* arrow = object->GetComponent<Arrow>();
  if (arrow == nullptr) {
    engine::Log::Error("ArrowPool '" + gameObject().Name() + "': '" + prefab + "' carries no Arrow");
    // The unusable copy goes back to the pool instead of being left over in the scene.
    ReturnToPool(*object);
    return nullptr;
  }
  // Placement comes before activation, so a reused arrow does not reappear where its last flight
  // ended.
  arrow->InitWithPool(this, position, xScale);
  object->SetActive(true);
  return object;
}

void ArrowPool::Register(engine::ComponentRegistry& registry) {
  registry.Register<ArrowPool>("ArrowPool",
                               [](engine::FieldList<ArrowPool>& fields) { fields.Add("prefab", &ArrowPool::prefab); });
}

}  // namespace game
