/*
 * Picks the data folder anew on each call: the override first, then the environment. The path is
 * only computed; no folder is created here.
 */
#include "engine/base/DataDirectory.h"

#include <cstdlib>

namespace engine {
namespace {

std::filesystem::path& Override() {
  static std::filesystem::path path;
  return path;
}

// Empty variables count as unset. With none of the three usable, the folder lies under the current
// working directory.
std::filesystem::path FromEnvironment() {
  if (const char* dir = std::getenv("NINJA_DATA_DIR"); dir != nullptr && *dir != '\0') return dir;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
    return std::filesystem::path(xdg) / "ninja";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return std::filesystem::path(home) / ".local" / "share" / "ninja";
  }
  return std::filesystem::current_path() / ".ninja-data";
}

}  // namespace

std::filesystem::path DataDirectory() {
  if (!Override().empty()) return Override();
  return FromEnvironment();
}

void SetDataDirectory(const std::filesystem::path& path) { Override() = path; }

}  // namespace engine
