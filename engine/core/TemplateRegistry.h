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

// What a loader makes of a path: a builder, or none. `reported` says the loader found a file
// there but refused it and has logged why, so the caller adds no "unknown template" line.
struct TemplateLoad {
  TemplateBuilder builder;
  bool reported = false;
};

// Templates registered in code, plus an optional loader that turns a path into a builder
// (data-file templates); a loaded builder is cached under its path.
class TemplateRegistry {
 public:
  using Loader = std::function<TemplateLoad(std::string_view path)>;

  void Register(std::string path, TemplateBuilder builder);
  void SetLoader(Loader loader) { loader_ = std::move(loader); }
  // Null when no template has that path.
  const TemplateBuilder* Find(std::string_view path);
  // True when the last Find failed on a file the loader refused (and reported).
  bool LastFindReported() const { return lastFindReported_; }

 private:
  bool lastFindReported_ = false;
  std::map<std::string, TemplateBuilder, std::less<>> builders_;
  Loader loader_;
};

}  // namespace engine
