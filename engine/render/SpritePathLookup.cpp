/*
 * Turns a sprite path into a sprite through the engine's resources, with a small memory in front
 * so that a caller may ask every frame. An unchanged path costs only string comparisons.
 */
#include "engine/render/SpritePathLookup.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"

namespace engine {

std::shared_ptr<Sprite> SpritePathLookup::Resolve(Engine& engine, const std::string& path, std::string_view ownerKind,
                                                  std::string_view ownerName) {
  if (path.empty()) return nullptr;
  if (path == resolvedPath_) return resolved_;
  if (path == failedPath_) return nullptr;
  resolved_ = engine.Resources().Load<Sprite>(path);
  if (resolved_) {
    resolvedPath_ = path;
  } else {
    // Only the latest failure is remembered, so switching between two bad paths reports them again
    // each time.
    failedPath_ = path;
    Log::Error(std::string(ownerKind) + " '" + std::string(ownerName) + "': no sprite '" + path + "'");
  }
  return resolved_;
}

}  // namespace engine
