/*
 * Picks the data folder from the environment on every call, without creating it. A variable that
 * is set but empty counts as unset, and the last resort depends on the directory the process runs
 * in.
 */
#include "services/backend/DataPaths.h"

#include <cstdlib>

namespace services::backend {

std::filesystem::path UserDataDirectory() {
  if (const char* dir = std::getenv("NINJA_DATA_DIR"); dir != nullptr && *dir != '\0') return dir;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
    return std::filesystem::path(xdg) / "ninja";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return std::filesystem::path(home) / ".local" / "share" / "ninja";
  }
  return std::filesystem::current_path() / ".ninja-data";
}

std::filesystem::path DefaultDatabaseFile() { return UserDataDirectory() / "backend.sqlite"; }

}  // namespace services::backend
