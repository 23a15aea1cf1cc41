#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/data/ObjectData.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsComponents.h"

namespace engine::fuzz {

// A component with a field of every type, so fuzzed field values reach every conversion.
class Knobs : public Component {
 public:
  bool flag = false;
  int count = 0;
  float speed = 0.0f;
  std::string label;
  Vec2 offset;
  Vec3 spot;
  std::vector<std::string> tags;
  std::vector<Vec2> path;
};

// The game's map component, as far as maps see it.
class MapFields : public Component {
 public:
  bool IsBig = false;
  int Music = 0;
  int EXP = 0;
};

// Templates known in code (the map seeds use the test maps' template paths).
inline constexpr std::string_view CODE_TEMPLATES[] = {"Fuzz/Box", "Test/MovingWall", "Test/Ball"};

// Process-wide set-up shared by every input: the registry, the layer names, a quiet log.
class Fixture {
 public:
  static Fixture& Get() {
    static Fixture fixture;
    return fixture;
  }

  ParseOptions Options(std::string file) const {
    ParseOptions options;
    options.file = std::move(file);
    options.components = &registry_;
    options.mapName = "Fuzz";
    // "Fuzz/Loop" stands for a template that is being loaded.
    options.resolveTemplate = [](std::string_view path) {
      NestedTemplate found;
      if (std::find(std::begin(CODE_TEMPLATES), std::end(CODE_TEMPLATES), path) != std::end(CODE_TEMPLATES)) {
        found.status = NestedTemplate::Status::Found;
      } else if (path == "Fuzz/Loop") {
        found.status = NestedTemplate::Status::Recursive;
        found.chain = "Fuzz/Loop -> Fuzz/Loop";
      }
      return found;
    };
    return options;
  }

  // What every parse must hold to: a refusal says why, starting with the file; an accepted
  // file builds exactly the objects it announced, and the world then steps.
  void Check(const DataResult& result, const std::string& file) const {
    if (!result.ok) {
      if (result.error.rfind(file + ": ", 0) != 0 || !result.roots.empty()) std::abort();
      return;
    }
    Engine engine;
    for (std::string_view path : CODE_TEMPLATES) {
      engine.Templates().Register(std::string(path), [](Engine& e) {
        GameObject* box = e.CreateObject("Box");
        box->AddComponent<Knobs>();
        return box;
      });
    }
    std::size_t expected = 0;
    for (const ObjectData& root : result.roots) {
      if (BuildObject(engine, root, nullptr, &registry_) == nullptr) std::abort();
      expected += root.objectCount;
    }
    if (engine.ObjectCount() != expected) std::abort();
    engine.RunFrame(0.02f);
    engine.RunFrame(0.02f);
  }

 private:
  Fixture() {
    Log::SetStderrEnabled(false);
    RegisterPhysicsComponents(registry_);
    registry_.Register<Knobs>("Knobs", [](FieldList<Knobs>& f) {
      f.Add("flag", &Knobs::flag)
          .Add("count", &Knobs::count)
          .Add("speed", &Knobs::speed)
          .Add("label", &Knobs::label)
          .Add("offset", &Knobs::offset)
          .Add("spot", &Knobs::spot)
          .Add("tags", &Knobs::tags)
          .Add("path", &Knobs::path);
    });
    registry_.Register<MapFields>("Map", [](FieldList<MapFields>& f) {
      f.Add("IsBig", &MapFields::IsBig).Add("Music", &MapFields::Music).Add("EXP", &MapFields::EXP);
    });
    const std::pair<int, const char*> layers[] = {{8, "TrapInstallable"}, {9, "Trap"},        {10, "Player"},
                                                  {12, "Wall"},           {13, "MovingWall"}, {31, "Ignore"}};
    for (const auto& [number, name] : layers) Layers::SetName(number, name);
  }

  ComponentRegistry registry_;
};

}  // namespace engine::fuzz
