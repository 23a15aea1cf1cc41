/*
 * Reads the environment on each call and treats an empty variable as unset.
 */
#include "engine/base/AssetDirectory.h"

#include <cstdlib>

namespace engine {

std::filesystem::path AssetDirectory() {
  if (const char* dir = std::getenv("NINJA_ASSET_DIR"); dir != nullptr && *dir != '\0') return dir;
  return NINJA_SOURCE_ASSET_DIR;
}

}  // namespace engine
