#pragma once

#include <filesystem>

namespace services::backend {

// The per-user data folder, by the same rule as the game's: $NINJA_DATA_DIR, else
// $XDG_DATA_HOME/ninja, else ~/.local/share/ninja.
std::filesystem::path UserDataDirectory();
// The embedded server's default database: backend.sqlite in that folder.
std::filesystem::path DefaultDatabaseFile();

}  // namespace services::backend
