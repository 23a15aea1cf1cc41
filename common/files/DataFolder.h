#pragma once

#include <filesystem>

namespace common::files {

// The user's data folder, which the game and the services share: settings, the log file, the
// device secret and the embedded backend's database live here. $NINJA_DATA_DIR overrides it
// (tests and CI point it at a scratch folder); otherwise $XDG_DATA_HOME/ninja, else
// ~/.local/share/ninja, else .ninja-data in the working folder. Read from the environment at
// every call.
std::filesystem::path UserDataDirectory();

}  // namespace common::files
