#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;

// Builds the objects of a scene. Scenes are loaded by name; the first one registered is the
// scene a program starts in.
using SceneBuilder = std::function<void(Engine&)>;

class SceneRegistry {
 public:
  void Register(std::string name, SceneBuilder builder);
  const SceneBuilder* Find(std::string_view name) const;
  bool Contains(std::string_view name) const { return Find(name) != nullptr; }
  // Names in registration order; the first is the start scene.
  const std::vector<std::string>& Names() const { return order_; }

 private:
  std::map<std::string, SceneBuilder, std::less<>> builders_;
  std::vector<std::string> order_;
};

}  // namespace engine
