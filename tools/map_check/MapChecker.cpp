#include "tools/map_check/MapChecker.h"

#include "apps/ninja/GameContent.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/DataLoader.h"
#include "engine/physics/PhysicsWorld.h"
#include "tools/map_check/KindRules.h"
#include "tools/map_check/PlacementRules.h"

namespace tools {

std::string PathOf(const engine::Transform& object, const engine::GameObject& map) {
  std::string path;
  for (const engine::Transform* at = &object; at != nullptr && at != &map.transform(); at = at->Parent()) {
    path = path.empty() ? at->gameObject().Name() : at->gameObject().Name() + "/" + path;
  }
  return path;
}

std::vector<Problem> CheckMap(const std::string& templatePath, MapKind kind, const CheckOptions& options) {
  std::vector<Problem> problems;
  // Every error line logged while the map is built and checked is a problem of the map: the
  // loader's refusals (unknown template, component or field) and the components' own.
  engine::ScopedLogSink sink([&problems](const engine::LogRecord& record) {
    if (record.level == engine::LogLevel::Error) problems.push_back({"", record.text});
  });

  engine::Engine engine;
  apps::InstallGame(engine);
  engine::DataLoader& loader = engine::DataLoader::Of(engine);
  engine::DataOptions data = loader.Options();
  data.assetDirectory = options.assetDirectory;
  data.extraDirectories = options.extraDirectories;
  loader.SetOptions(std::move(data));

  engine::GameObject* map = engine.Instantiate(templatePath);
  if (map == nullptr) {
    if (problems.empty()) problems.push_back({"", "does not load: no such map"});
    return problems;
  }
  // A query brings the physics bodies up to date, so every collider reports where it is.
  engine::PhysicsWorld::Of(engine).OverlapPoint({0.0f, 0.0f});
  CheckKind(*map, kind, problems);
  CheckStartsOnGround(*map, kind, problems);
  CheckConfinement(*map, kind, problems);
  return problems;
}

}  // namespace tools
