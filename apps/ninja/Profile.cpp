#include "apps/ninja/Profile.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

#include "common/files/DataFolder.h"

namespace apps {

bool UseProfile(const std::string& name, std::string& error) {
  const std::filesystem::path folder = common::files::UserDataDirectory() / "profiles" / name;
  std::error_code failed;
  std::filesystem::create_directories(folder, failed);
  if (failed) {
    error = "cannot make the profile folder " + folder.string() + ": " + failed.message();
    return false;
  }
  // The data folder is read from the environment at every use.
  ::setenv("NINJA_DATA_DIR", folder.c_str(), 1);
  return true;
}

}  // namespace apps
