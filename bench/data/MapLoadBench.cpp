// Loading a story-sized Tiled map: parsing the file, checking it and building every object
// (colliders on their layers, spawn points) from nothing.

#include <benchmark/benchmark.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/data/DataLoader.h"
#include "engine/headless/HeadlessHarness.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsComponents.h"

namespace {

// Builds a synthetic map as JSON, writes it once to a temporary folder, then times how long an
// engine takes to instantiate it. Every iteration gets its own engine, created and torn down while
// the timer is paused, so only the Instantiate call is measured. The layer names and the component
// registry are set up before the loop and shared by all iterations, and the folder is removed
// after the last one.
constexpr int TILE = 32;  // pixels per tile and per world unit

// A map of `objects` shapes over four object layers: boxes, polygons, polylines and points.
nlohmann::json MakeMap(int objects) {
  nlohmann::json layers = nlohmann::json::array();
  const char* names[] = {"Wall", "Default", "TrapInstallable", "SpawnPoints"};
  int id = 1;
  for (int layer = 0; layer < 4; ++layer) {
    nlohmann::json list = nlohmann::json::array();
    // Object i goes to layer i % 4, so each index is used exactly once; 2000 objects give 500 per
    // layer.
    for (int i = layer; i < objects; i += 4) {
      // The grid has 200 columns 48 pixels apart and rows 96 pixels apart: i = 399 lands at x =
      // 199 * 48 = 9552, y = 1 * 96 = 96.
      const double x = (i % 200) * TILE * 1.5;
      const double y = (i / 200) * TILE * 3.0;
      nlohmann::json object = {{"id", id++},      {"name", ""}, {"x", x},     {"y", y},     {"rotation", 0},
                               {"visible", true}, {"type", ""}, {"width", 0}, {"height", 0}};
      if (layer == 0) {
        object["width"] = TILE * 1.0;
        object["height"] = TILE * 0.5;
      } else if (layer == 1) {
        object["polygon"] = {{{"x", 0}, {"y", 0}}, {{"x", 32}, {"y", 0}}, {{"x", 16}, {"y", -20}}};
      } else if (layer == 2) {
        object["polyline"] = {{{"x", 0}, {"y", 0}}, {{"x", 40}, {"y", 0}}, {{"x", 60}, {"y", -10}}};
      } else {
        object["point"] = true;
        object["name"] = "Spawn" + std::to_string(i);
      }
      list.push_back(object);
    }
    layers.push_back({{"id", layer + 1},
                      {"name", names[layer]},
                      {"type", "objectgroup"},
                      {"objects", list},
                      {"opacity", 1},
                      {"visible", true},
                      {"x", 0},
                      {"y", 0},
                      {"draworder", "topdown"}});
  }
  return {{"type", "map"},
          {"version", "1.8"},
          {"tiledversion", "1.8.2"},
          {"orientation", "orthogonal"},
          {"renderorder", "right-down"},
          {"infinite", false},
          {"width", 300},
          {"height", 40},
          {"tilewidth", TILE},
          {"tileheight", TILE},
          {"nextlayerid", 5},
          {"nextobjectid", id},
          {"layers", layers},
          {"tilesets", nlohmann::json::array()}};
}

void BM_LoadMap(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  const auto folder = std::filesystem::temp_directory_path() / ("ninja-bench-map-" + std::to_string(objects));
  std::filesystem::create_directories(folder);
  // The temporary stream is closed at the end of this statement, so the whole file is written
  // before the first load.
  std::ofstream(folder / "Big.tmj") << MakeMap(objects).dump();
  engine::Layers::SetName(8, "TrapInstallable");
  engine::Layers::SetName(12, "Wall");
  engine::ComponentRegistry registry;
  engine::RegisterPhysicsComponents(registry);
  std::size_t built = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      // Lives in an inner block so that its destructor runs before the timer is resumed for the
      // next iteration.
      engine::HeadlessHarness harness;  // a fresh engine: nothing cached from the last load
      engine::InstallDataTemplates(harness.GetEngine(),
                                   {.assetDirectory = folder, .components = &registry, .mapRootComponent = ""});
      state.ResumeTiming();
      engine::GameObject* map = harness.GetEngine().Instantiate("Big");
      state.PauseTiming();
      built = map != nullptr ? harness.GetEngine().ObjectCount() : 0;
      if (map == nullptr) state.SkipWithError("the map did not load");
    }
    state.ResumeTiming();
  }
  state.counters["objects_built"] = static_cast<double>(built);
  std::filesystem::remove_all(folder);
}
// The iteration count is fixed because the untimed setup would otherwise be repeated until enough
// timed work had built up.
BENCHMARK(BM_LoadMap)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
