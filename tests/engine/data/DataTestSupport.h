/*
 * Shared setup for data loading tests: an engine with registered components and named layers,
 * captured log lines, and a temporary asset folder. A test fills a TempAssets, passes its root to
 * Install, instantiates templates and reads the outcome through `errors`, Child and ChildNames.
 * The order of the fixture's members matters, since the loader points at the registry and the log
 * sink writes into the vectors.
 */
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/data/DataLoader.h"
#include "engine/headless/HeadlessHarness.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsComponents.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/SourcePaths.h"

namespace engine::testing {

// Stands in for the game's map component (registered as "Map", with the game's fields).
class MapInfo : public Component {
 public:
  bool IsBig = false;
  int Music = 0;
  int EXP = 0;
};

// One field of every type the registry knows.
class Tuned : public Component {
 public:
  bool flag = false;
  // An int field refuses fractions: DataErrorTest gives it 2.5 and expects an error.
  int count = 0;
  float speed = 0.0f;
  std::string label;
  Vec2 offset;
  Vec3 spot;
  std::vector<std::string> tags;
  std::vector<Vec2> path;
};

inline const std::filesystem::path TEST_MAPS = test_support::SourcePath("tests/maps");

// An engine with the physics components, the two stand-ins and the game's layer names, and
// every error line it logs.
class DataTest : public ::testing::Test {
 protected:
  // The names given to Register and Add are the ones data files use, so "Tuned" and "count" form
  // the 'Tuned.count' seen in error messages.
  DataTest() {
    RegisterPhysicsComponents(components);
    components.Register<MapInfo>("Map", [](FieldList<MapInfo>& f) {
      f.Add("IsBig", &MapInfo::IsBig).Add("Music", &MapInfo::Music).Add("EXP", &MapInfo::EXP);
    });
    components.Register<Tuned>("Tuned", [](FieldList<Tuned>& f) {
      f.Add("flag", &Tuned::flag)
          .Add("count", &Tuned::count)
          .Add("speed", &Tuned::speed)
          .Add("label", &Tuned::label)
          .Add("offset", &Tuned::offset)
          .Add("spot", &Tuned::spot)
          .Add("tags", &Tuned::tags)
          .Add("path", &Tuned::path);
    });
    // Only the first entry spells out the pair; the type of the others is deduced from it. A name
    // absent from this list and from the built-in ones, such as "Lava", is reported as unknown.
    for (auto [number, name] : {std::pair{8, "TrapInstallable"},
                                {9, "Trap"},
                                {10, "Player"},
                                {12, "Wall"},
                                {13, "MovingWall"},
                                {31, "Ignore"}}) {
      Layers::SetName(number, name);
    }
  }
  // Layer names are global and would otherwise carry over into the next test.
  ~DataTest() override { Layers::Reset(); }

  // The default root component is the name MapInfo is registered under.
  void Install(const std::filesystem::path& assets, std::string mapRootComponent = "Map") {
    InstallDataTemplates(engine, DataOptions{.assetDirectory = assets,
                                             .components = &components,
                                             .mapRootComponent = std::move(mapRootComponent),
                                             .extraDirectories = {}});
  }

  // Error lines other than the engine's own follow-up to a refused template.
  std::vector<std::string> LoaderErrors(std::string_view path) const {
    std::vector<std::string> own;
    for (const std::string& line : errors) {
      // Compares the whole line, so a loader message that merely contains "unknown template" is
      // kept.
      if (line != "Unknown template '" + std::string(path) + "'") own.push_back(line);
    }
    return own;
  }

  // Declared before the harness and thus destroyed after it, so the pointer given to the loader
  // stays valid as long as the engine lives.
  ComponentRegistry components;
  HeadlessHarness harness;
  Engine& engine = harness.GetEngine();
  std::vector<std::string> errors;
  // Receives each record whose level is not Error, not just debug output.
  std::vector<std::string> debugLines;
  // Declared last, so it is destroyed first and cannot write into vectors that are already gone.
  // Lines logged while the harness is built or torn down are therefore not recorded.
  ScopedLogSink sink{[this](const LogRecord& record) {
    (record.level == LogLevel::Error ? errors : debugLines).push_back(record.text);
  }};
};

// A fresh asset folder for the files a test writes, removed afterwards.
class TempAssets {
 public:
  const std::filesystem::path& Root() const { return folder_.Path(); }
  void Write(const std::string& relative, const std::string& text) const { folder_.Write(relative, text); }
  // Copies the contents of the folder, not the folder itself, so a map keeps its path relative to
  // TEST_MAPS. Existing files are not overwritten but raise an error, so call this before writing
  // files that might share a name.
  void CopyTestMaps() const { std::filesystem::copy(TEST_MAPS, Root(), std::filesystem::copy_options::recursive); }

 private:
  test_support::ScratchFolder folder_{"ninja-data"};
};

// Accepts null, so the result of a failed Instantiate can be passed straight in. The path starts
// below `root`.
inline GameObject* Child(GameObject* root, std::string_view path) {
  if (root == nullptr) return nullptr;
  Transform* found = root->transform().Find(path);
  return found != nullptr ? &found->gameObject() : nullptr;
}

// Lists direct children only, in the order of Children(). Unlike Child it does not check for null,
// so `object` must exist.
inline std::vector<std::string> ChildNames(const GameObject* object) {
  std::vector<std::string> names;
  for (const Transform* child : object->transform().Children()) names.push_back(child->gameObject().Name());
  return names;
}

}  // namespace engine::testing
