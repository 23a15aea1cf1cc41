/*
 * Picks the user data folder from environment variables, falling back to the working folder, and
 * returns the path without creating it.
 */
#include "common/files/DataFolder.h"

#include <cstdlib>

namespace common::files {
namespace {

// An empty variable counts as unset; otherwise an empty HOME would give the relative path
// .local/share/ninja.
const char* Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : nullptr;
}

}  // namespace

std::filesystem::path UserDataDirectory() {
  if (const char* dir = Variable("NINJA_DATA_DIR")) return dir;
  if (const char* xdg = Variable("XDG_DATA_HOME")) return std::filesystem::path(xdg) / "ninja";
  if (const char* home = Variable("HOME")) return std::filesystem::path(home) / ".local" / "share" / "ninja";
  return std::filesystem::current_path() / ".ninja-data";
}

}  // namespace common::files
