/*
 * Keeps inactive instances of one template in a queue: Get takes from the front and ReturnToPool
 * adds at the back, so the longest-waiting instance goes out first. An instance that was handed
 * out is not tracked and comes back only through ReturnToPool.
 */
#include "game/character/ObjectPool.h"

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace game {

engine::GameObject* ObjectPool::Get() {
  // Instances destroyed from outside while waiting are dropped.
  while (!objects_.empty() && !objects_.front()) objects_.pop_front();
  if (objects_.empty()) {
    engine::GameObject* created = GetEngine().Instantiate(prefab, transform().Position());
    if (created == nullptr) {
      engine::Log::Error("ObjectPool '" + gameObject().Name() + "': cannot create an instance of '" + prefab + "'");
      return nullptr;
    }
    created->SetActive(false);
    // A new instance passes through the queue too, so the lines below serve both cases.
    objects_.emplace_back(created);
  }
  engine::GameObject* object = objects_.front().Get();
  objects_.pop_front();
  return object;
}

void ObjectPool::ReturnToPool(engine::GameObject& object) {
  object.SetActive(false);
  for (const engine::Ref<engine::GameObject>& waiting : objects_) {
    if (waiting.Get() == &object) return;  // already waiting: never hand one instance out twice
  }
  objects_.emplace_back(&object);
}

std::size_t ObjectPool::Size() const {
  // Get drops destroyed instances only at the front, so others may remain: three entries with one
  // destroyed count as 2.
  std::size_t alive = 0;
  for (const engine::Ref<engine::GameObject>& waiting : objects_) alive += waiting ? 1 : 0;
  return alive;
}

void ObjectPool::Register(engine::ComponentRegistry& registry) {
  registry.Register<ObjectPool>(
      "ObjectPool", [](engine::FieldList<ObjectPool>& fields) { fields.Add("prefab", &ObjectPool::prefab); });
}

}  // namespace game
