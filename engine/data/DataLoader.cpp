/*
 * Turns asset files into builders for templates and scenes. Load finds a file for a path, reads
 * it, has it parsed and wraps the result in a lambda; RegisterScene does much the same for a given
 * file and hands the builder to the scene registry. The parser gets Resolve as a callback, which
 * goes through the template registry and so can re-enter Load for nested templates. Across that
 * recursion loading_ tracks the templates being parsed, and refusals_ lets callers tell a refused
 * file from a missing one. InstallDataTemplates has to connect the loader before the registry can
 * reach Load.
 */
#include "engine/data/DataLoader.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "engine/base/AssetDirectory.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/data/TemplateFormat.h"
#include "engine/data/TiledMap.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t MAX_PATH_LENGTH = 512;

// A template path names a file inside the asset folder: relative, '/'-separated, no "." or
// ".." steps.
bool IsTemplatePath(std::string_view path) {
  if (path.empty() || path.size() > MAX_PATH_LENGTH) return false;
  // The length is given because the literal holds a NUL, at which it would otherwise end.
  if (path.find_first_of(std::string_view("\\:\0", 3)) != std::string_view::npos) return false;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = path.find('/', start);
    const std::string_view step =
        path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // An empty step also catches a leading, trailing or doubled slash: "a//b" fails at its second
    // step.
    if (step.empty() || step == "." || step == "..") return false;
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

// The whole file, or nullopt with `error` set.
std::optional<std::string> ReadFile(const fs::path& file, std::string& error) {
  std::error_code code;
  const auto size = fs::file_size(file, code);
  if (code) {
    error = file.generic_string() + ": cannot be read (" + code.message() + ")";
    return std::nullopt;
  }
  // Checked before reading, so an oversized file is not pulled into memory.
  if (size > DataLimits::MAX_FILE_BYTES) {
    error = file.generic_string() + ": is " + std::to_string(size) + " bytes, more than the " +
            std::to_string(DataLimits::MAX_FILE_BYTES) + " a data file may have";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.generic_string() + ": cannot be opened";
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    error = file.generic_string() + ": could not be read to the end";
    return std::nullopt;
  }
  return std::move(text).str();
}

}  // namespace

DataLoader::DataLoader(Engine& engine) : engine_(engine) {}

DataLoader& DataLoader::Of(Engine& engine) { return engine.OwnedModule<DataLoader>(); }

fs::path DataLoader::AssetRoot() const {
  return options_.assetDirectory.empty() ? AssetDirectory() : options_.assetDirectory;
}

ParseOptions DataLoader::MakeParseOptions(const fs::path& file, std::string mapName) {
  ParseOptions parse;
  parse.file = file.generic_string();
  parse.components = options_.components;
  parse.resolveTemplate = [this](std::string_view path) { return Resolve(path); };
  parse.mapName = std::move(mapName);
  parse.mapRootComponent = options_.mapRootComponent;
  return parse;
}

void DataLoader::Report(const DataResult& result) {
  // Counted even when the error is empty and nothing is logged, since Resolve and the installed
  // loader compare this count.
  ++refusals_;
  if (!result.error.empty()) Log::Error(result.error);
}

TemplateBuilder DataLoader::Load(std::string_view path) {
  if (!IsTemplatePath(path)) return nullptr;
  std::vector<fs::path> roots{AssetRoot()};
  roots.insert(roots.end(), options_.extraDirectories.begin(), options_.extraDirectories.end());
  fs::path file;
  bool isMap = false;
  for (const fs::path& root : roots) {
    // The folder outranks the extension: a .tmj in the asset folder wins over a .json in an extra
    // one.
    for (const char* extension : {".json", ".tmj"}) {
      std::error_code code;
      fs::path candidate = root / (std::string(path) + extension);
      if (fs::is_regular_file(candidate, code)) {
        file = std::move(candidate);
        isMap = std::string_view(extension) == ".tmj";
        break;
      }
    }
    if (!file.empty()) break;
  }
  if (file.empty()) return nullptr;

  std::string error;
  std::optional<std::string> text = ReadFile(file, error);
  if (!text) {
    Report(DataResult{false, {}, error});
    return nullptr;
  }
  const std::size_t slash = path.rfind('/');
  const std::string mapName(slash == std::string_view::npos ? path : path.substr(slash + 1));
  // Pushed before parsing, so that Resolve can spot a nested reference back to this path.
  loading_.emplace_back(path);
  const ParseOptions parse = MakeParseOptions(file, mapName);
  DataResult result = isMap ? ParseTiledMap(*text, parse) : ParseTemplate(*text, parse);
  loading_.pop_back();
  if (!result.ok) {
    Report(result);
    return nullptr;
  }
  // Shared and const, so copies of the builder use one parsed tree. A good result must hold at
  // least one root.
  auto data = std::make_shared<const ObjectData>(std::move(result.roots.front()));
  objectCounts_.insert_or_assign(std::string(path), data->objectCount);
  // Copied as a pointer: the registry must outlive the builder, and later SetOptions calls do not
  // change it.
  const ComponentRegistry* components = options_.components;
  return [data, components](Engine& engine) { return BuildObject(engine, *data, nullptr, components); };
}

NestedTemplate DataLoader::Resolve(std::string_view path) {
  NestedTemplate found;
  if (auto at = std::find(loading_.begin(), loading_.end(), path); at != loading_.end()) {
    found.status = NestedTemplate::Status::Recursive;
    // With A and B loading, a request for A gives the chain A -> B -> A.
    for (auto it = at; it != loading_.end(); ++it) found.chain += *it + " -> ";
    found.chain += path;
    return found;
  }
  if (loading_.size() >= static_cast<std::size_t>(DataLimits::MAX_TEMPLATE_NESTING)) {
    found.status = NestedTemplate::Status::TooDeep;
    return found;
  }
  const int refusalsBefore = refusals_;
  if (engine_.Templates().Find(path) != nullptr) {
    found.status = NestedTemplate::Status::Found;
    auto count = objectCounts_.find(path);
    // Templates registered in code have no recorded count and are taken as one object.
    found.objectCount = count != objectCounts_.end() ? count->second : 1;
    return found;
  }
  // A changed count means a file was refused during Find and has been reported; an equal one means
  // the path is unknown.
  found.status = refusals_ != refusalsBefore ? NestedTemplate::Status::Reported : NestedTemplate::Status::Unknown;
  return found;
}

bool DataLoader::RegisterScene(std::string name, const fs::path& file) {
  const fs::path full = file.is_absolute() ? file : AssetRoot() / file;
  std::string error;
  std::optional<std::string> text = ReadFile(full, error);
  if (!text) {
    Report(DataResult{false, {}, error});
    return false;
  }
  DataResult result = ParseScene(*text, MakeParseOptions(full, {}));
  if (!result.ok) {
    Report(result);
    return false;
  }
  auto roots = std::make_shared<const std::vector<ObjectData>>(std::move(result.roots));
  const ComponentRegistry* components = options_.components;
  // Reached after the whole file has passed, so a refused file leaves an earlier scene of that
  // name in place.
  engine_.Scenes().Register(std::move(name), [roots, components](Engine& engine) {
    for (const ObjectData& root : *roots) BuildObject(engine, root, nullptr, components);
  });
  return true;
}

void InstallDataTemplates(Engine& engine, DataOptions options) {
  DataLoader& loader = DataLoader::Of(engine);
  loader.SetOptions(std::move(options));
  loader.installed_ = true;
  engine.Templates().SetLoader([&loader](std::string_view path) {
    const int refusalsBefore = loader.refusals_;
    TemplateBuilder builder = loader.Load(path);
    // Load has to run first: the counter is compared with its value before the call, nested
    // refusals included.
    return TemplateLoad{std::move(builder), loader.refusals_ != refusalsBefore};
  });
}

bool RegisterDataScene(Engine& engine, std::string name, std::filesystem::path file) {
  DataLoader& loader = DataLoader::Of(engine);
  // Skipped when already installed, so options given earlier are not replaced by the defaults.
  if (!loader.Installed()) InstallDataTemplates(engine);
  return loader.RegisterScene(std::move(name), file);
}

}  // namespace engine
