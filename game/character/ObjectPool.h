#pragma once

#include <cstddef>
#include <deque>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ComponentRegistry;
class GameObject;
}  // namespace engine

namespace game {

// A reusable pool of inactive instances of one object template. It grows one instance at a
// time, and only when asked for an instance while none is waiting.
class ObjectPool : public engine::Component {
 public:
  std::string prefab;  // template path of the pooled object

  // The first waiting instance (first in, first out), created when none waits. It is still
  // inactive; the caller activates it. Null (logged) when the template cannot be built.
  engine::GameObject* Get();
  // Deactivates the object and queues it for reuse.
  virtual void ReturnToPool(engine::GameObject& object);
  std::size_t Size() const;  // instances waiting

  static void Register(engine::ComponentRegistry& registry);

 private:
  std::deque<engine::Ref<engine::GameObject>> objects_;
};

}  // namespace game
