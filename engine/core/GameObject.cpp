/*
 * Keeps components in step with the active state of their object and its ancestors: changing the
 * flag or adding a component leads to Component::Sync, which is held back while a construction
 * group is open.
 */
#include "engine/core/GameObject.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"

namespace engine {

GameObject::GameObject(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Error("Layer " + std::to_string(layer) + " of '" + name_ + "' is outside 0..31");
    return;
  }
  layer_ = layer;
}

// One inactive ancestor is enough to make the object inactive, whatever its own flag says.
bool GameObject::ActiveInHierarchy() const {
  for (const Transform* at = &transform_; at != nullptr; at = at->Parent()) {
    if (!at->gameObject().activeSelf_) return false;
  }
  return true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  SyncHierarchy();
}

void GameObject::SyncHierarchy() {
  if (destroyed_ || engine_.constructionDepth_ > 0) return;
  // Index loops: callbacks may add components or children while this runs.
  for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->Sync();
  for (std::size_t i = 0; i < transform_.children_.size(); ++i) transform_.children_[i]->gameObject().SyncHierarchy();
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  if (!component) return nullptr;
  Component* added = component.get();
  // Set before Sync, whose callbacks may reach the object through this pointer.
  added->gameObject_ = this;
  components_.push_back(std::move(component));
  if (engine_.constructionDepth_ == 0) {
    added->Sync();
  } else {
    // An object gaining three components inside a group is listed three times.
    engine_.constructed_.emplace_back(this);  // synced when the construction group ends
  }
  return added;
}

}  // namespace engine
