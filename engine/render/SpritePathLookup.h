#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/sprites/Sprite.h"

namespace engine {

class Engine;

// Resolves a sprite path ("Sheet" or "Sheet#Name") through the engine's resource cache and
// keeps the result while the path stays the same. A path that does not load is reported once,
// naming its owner ("<kind> '<name>'"), and is not retried every frame.
class SpritePathLookup {
 public:
  std::shared_ptr<Sprite> Resolve(Engine& engine, const std::string& path, std::string_view ownerKind,
                                  std::string_view ownerName);

 private:
  std::shared_ptr<Sprite> resolved_;
  std::string resolvedPath_;
  std::string failedPath_;
};

}  // namespace engine
