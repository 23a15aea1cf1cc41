#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/data/ObjectData.h"

namespace engine {

class ComponentRegistry;
class Engine;

struct DataOptions {
  std::filesystem::path assetDirectory;           // empty: engine::AssetDirectory() at each load
  const ComponentRegistry* components = nullptr;  // null: ComponentRegistry::Global()
  // The component that takes a map's custom properties when the map does not name one with
  // its "rootComponent" property; empty: such maps get no root component.
  std::string mapRootComponent = "Map";
  // Further folders searched, in order, for a path the asset folder does not have (tests and
  // tools keep their own maps beside the game's content).
  std::vector<std::filesystem::path> extraDirectories = {};
};

// Turns template paths into data files of one engine's asset folder: "Traps/Bomb" is
// <assets>/Traps/Bomb.json (a template) or, failing that, <assets>/Traps/Bomb.tmj (a Tiled
// map). Each file is read and checked once and its builder cached by the template registry; a
// refused file logs one error naming the file, the object and the field, and is read again
// next time (so a fixed file loads). Reached through InstallDataTemplates.
class DataLoader final : public EngineModule {
 public:
  explicit DataLoader(Engine& engine);

  // The engine's loader (created on first use; it lives as long as the engine).
  static DataLoader& Of(Engine& engine);

  void SetOptions(DataOptions options) { options_ = std::move(options); }
  const DataOptions& Options() const { return options_; }
  std::filesystem::path AssetRoot() const;
  bool Installed() const { return installed_; }

  // The builder of the template at `path`; null when no file has that path (silently: the
  // engine reports the unknown template) or when the file is refused (one error line).
  TemplateBuilder Load(std::string_view path);
  // Reads and checks a scene file now and registers it under `name`; false, with one error
  // line, when the file is refused. A relative `file` is inside the asset folder.
  bool RegisterScene(std::string name, const std::filesystem::path& file);

 private:
  friend void InstallDataTemplates(Engine& engine, DataOptions options);

  NestedTemplate Resolve(std::string_view path);
  ParseOptions MakeParseOptions(const std::filesystem::path& file, std::string mapName);
  void Report(const DataResult& result);

  Engine& engine_;
  DataOptions options_;
  bool installed_ = false;
  std::vector<std::string> loading_;                              // templates being read, outermost first
  std::map<std::string, std::size_t, std::less<>> objectCounts_;  // per loaded template path
  int refusals_ = 0;  // files refused so far, to tell a reported nested failure from a missing file
};

// Makes Engine::Instantiate(path) build data templates and maps of the asset folder (see
// DataLoader). Templates registered in code keep precedence.
void InstallDataTemplates(Engine& engine, DataOptions options = {});

// Registers the scene file `file` (relative: inside the asset folder) under `name`: the file is
// read and checked now, with the templates it uses, so a broken scene is refused here (false,
// one error line) and never half-loaded later. Installs the data templates with default
// options when InstallDataTemplates has not run.
bool RegisterDataScene(Engine& engine, std::string name, std::filesystem::path file);

}  // namespace engine
