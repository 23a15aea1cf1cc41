#pragma once

#include <filesystem>

namespace engine {

// The user's data folder (common::files::UserDataDirectory: $NINJA_DATA_DIR, else
// $XDG_DATA_HOME/ninja, else ~/.local/share/ninja), unless the process has set another.
std::filesystem::path DataDirectory();

// Sets the folder for the rest of the process (used by tests); an empty path restores the
// rule above.
void SetDataDirectory(const std::filesystem::path& path);

}  // namespace engine
