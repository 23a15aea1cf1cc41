#pragma once

#include <filesystem>

#include "common/files/DataFolder.h"

namespace services::backend {

using common::files::UserDataDirectory;
// The embedded server's default database: backend.sqlite in the user's data folder.
std::filesystem::path DefaultDatabaseFile();

}  // namespace services::backend
