#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Engine;

// Scene an object belongs to; persistent objects survive scene changes.
using SceneId = int;
inline constexpr SceneId PERSISTENT_SCENE = -1;

// An object in the world: a name, an active flag, a physics layer (0 to 31), a transform and
// components. Created through Engine::CreateObject or a template; freed by Destroy at the
// end of the frame.
class GameObject final : public Object {
 public:
  GameObject(Engine& engine, std::string name);
  ~GameObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  int Layer() const { return layer_; }
  void SetLayer(int layer);
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Engine& GetEngine() const { return engine_; }
  SceneId Scene() const { return scene_; }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);
  // True from Destroy until the object is freed at the end of the frame.
  bool IsDestroying() const { return destroyRequested_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  Component* AddComponent(std::unique_ptr<Component> component);
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  template <class T>
  T* GetComponent() const {
    for (const auto& component : components_) {
      if (component->destroyed_) continue;
      if (auto* typed = dynamic_cast<T*>(component.get())) return typed;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : components_) {
      if (component->destroyed_) continue;
      if (auto* typed = dynamic_cast<T*>(component.get())) found.push_back(typed);
    }
    return found;
  }
  // Depth first through this object and its descendants; inactive ones only on request.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (Transform* child : transform_.Children()) {
      if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    CollectInChildren<T>(found, includeInactive);
    return found;
  }
  // This object first, then its ancestors.
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* at = &transform_; at != nullptr; at = at->Parent()) {
      if (T* found = at->gameObject().GetComponent<T>()) return found;
    }
    return nullptr;
  }

 private:
  friend class Engine;
  friend class Transform;
  friend class Component;

  template <class T>
  void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    for (T* own : GetComponents<T>()) found.push_back(own);
    for (Transform* child : transform_.Children()) child->gameObject().CollectInChildren<T>(found, includeInactive);
  }
  // Re-evaluates every component of this object and its descendants after the active state
  // of the hierarchy may have changed.
  void SyncHierarchy();

  Engine& engine_;
  std::string name_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool destroyRequested_ = false;
  bool destroyed_ = false;
  SceneId scene_ = 0;
  std::size_t storageSlot_ = SIZE_MAX;
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}

}  // namespace engine
