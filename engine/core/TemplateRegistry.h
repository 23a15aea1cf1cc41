#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class Engine;
class GameObject;

// Builds one object tree of a template (a resource addressed by path, e.g. "Traps/Bomb").
using TemplateBuilder = std::function<GameObject*(Engine&)>;

// Templates registered in code, plus an optional loader that turns a path into a builder
// (data-file templates); a loaded builder is cached under its path.
class TemplateRegistry {
 public:
  using Loader = std::function<TemplateBuilder(std::string_view path)>;

  void Register(std::string path, TemplateBuilder builder);
  void SetLoader(Loader loader) { loader_ = std::move(loader); }
  // Null when no template has that path.
  const TemplateBuilder* Find(std::string_view path);

 private:
  std::map<std::string, TemplateBuilder, std::less<>> builders_;
  Loader loader_;
};

}  // namespace engine
