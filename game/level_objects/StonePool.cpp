/*
 * Hands out pooled stones: InitStone takes an object from the pool, checks that it has a
 * DroppedStone and starts it at the given position.
 */
#include "game/level_objects/StonePool.h"

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "game/level_objects/DroppedStone.h"

namespace game {

engine::GameObject* StonePool::InitStone(engine::Vec3 position) {
  engine::GameObject* object = Get();
  if (object == nullptr) return nullptr;
  DroppedStone* stone = object->GetComponent<DroppedStone>();
  if (stone == nullptr) {
    engine::Log::Error("StonePool '" + gameObject().Name() + "': '" + prefab + "' carries no DroppedStone");
    // Get has already taken the object out, so it is given back before failing.
    ReturnToPool(*object);
    return nullptr;
  }
  // The stone receives its pool along with the position, so it knows where to return.
  stone->InitWithPool(*this, position);
  return object;
}

void StonePool::Register(engine::ComponentRegistry& registry) {
  registry.Register<StonePool>("StonePool",
                               [](engine::FieldList<StonePool>& fields) { fields.Add("prefab", &StonePool::prefab); });
}

}  // namespace game
