#pragma once

#include <memory>
#include <string>

#include "apps/ninja/CommandLine.h"
#include "apps/ninja/MapScene.h"

namespace engine {
class Engine;
}

namespace apps {

// The scene a run starts in, as the command line says: a named scene, the check scene, a story
// stage (selected for the story stage scene), or a map played by the ninja (with the further
// asset folders the map may come from); without any of them, the boot scene.
class StartScene {
 public:
  // Sets the engine up for it (after InstallGame). False, with `error` set, for an asset
  // folder that is not there or a map that cannot be loaded.
  bool Prepare(engine::Engine& engine, const CommandLine& line, std::string& error);

  const std::string& Name() const { return name_; }
  // The map scene when the run plays a map, else null.
  const MapScene* Map() const { return map_.get(); }

 private:
  std::string name_;
  std::unique_ptr<MapScene> map_;
};

}  // namespace apps
