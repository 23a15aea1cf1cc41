#pragma once

#include <filesystem>

namespace engine {

// The user's data folder: settings, the log file, the device secret and the embedded
// services' databases live here. NINJA_DATA_DIR overrides it (tests and CI point it at a
// scratch folder); otherwise $XDG_DATA_HOME/ninja, else ~/.local/share/ninja.
std::filesystem::path DataDirectory();

// Sets the folder for the rest of the process (used by tests); an empty path restores the
// rule above.
void SetDataDirectory(const std::filesystem::path& path);

}  // namespace engine
