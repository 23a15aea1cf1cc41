/*
 * Stores scene builders by name; registering a name again replaces its builder but keeps its place
 * in the order.
 */
#include "engine/core/SceneRegistry.h"

namespace engine {

void SceneRegistry::Register(std::string name, SceneBuilder builder) {
  if (builders_.find(name) == builders_.end()) order_.push_back(name);
  builders_[std::move(name)] = std::move(builder);
}

const SceneBuilder* SceneRegistry::Find(std::string_view name) const {
  auto it = builders_.find(name);
  return it == builders_.end() ? nullptr : &it->second;
}

}  // namespace engine
