#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/map_check/MapKind.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace tools {

// One thing wrong with a map: the object it concerns ("SpawnPoints/2", empty for the map as a
// whole) and what is wrong.
struct Problem {
  std::string object;
  std::string text;
};

struct CheckOptions {
  std::filesystem::path assetDirectory;                 // the folder the maps' paths are in
  std::vector<std::filesystem::path> extraDirectories;  // further folders for the templates they use
};

// Builds one map in an engine of its own with the game's content, as the game does, and
// checks it: it loads (every template, component and field it names exists), then the rules
// of its kind and the placement rules.
std::vector<Problem> CheckMap(const std::string& templatePath, MapKind kind, const CheckOptions& options);

// "Stage/Ninja": the object's path below the map root.
std::string PathOf(const engine::Transform& object, const engine::GameObject& map);

}  // namespace tools
