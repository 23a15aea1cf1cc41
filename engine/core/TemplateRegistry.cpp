#include "engine/core/TemplateRegistry.h"

namespace engine {

void TemplateRegistry::Register(std::string path, TemplateBuilder builder) {
  builders_[std::move(path)] = std::move(builder);
}

const TemplateBuilder* TemplateRegistry::Find(std::string_view path) {
  if (auto it = builders_.find(path); it != builders_.end()) return &it->second;
  if (!loader_) return nullptr;
  TemplateBuilder loaded = loader_(path);
  if (!loaded) return nullptr;
  return &builders_.emplace(std::string(path), std::move(loaded)).first->second;
}

}  // namespace engine
