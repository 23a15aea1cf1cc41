/*
 * Finds builders by path, trying registered ones before the loader, and caches what the loader
 * makes.
 */
#include "engine/core/TemplateRegistry.h"

namespace engine {

void TemplateRegistry::Register(std::string path, TemplateBuilder builder) {
  builders_[std::move(path)] = std::move(builder);
}

const TemplateBuilder* TemplateRegistry::Find(std::string_view path) {
  lastFindReported_ = false;
  if (auto it = builders_.find(path); it != builders_.end()) return &it->second;
  if (!loader_) return nullptr;
  TemplateLoad loaded = loader_(path);
  if (!loaded.builder) {
    lastFindReported_ = loaded.reported;
    return nullptr;
  }
  // Map nodes do not move, so this pointer survives later insertions.
  return &builders_.emplace(std::string(path), std::move(loaded.builder)).first->second;
}

}  // namespace engine
