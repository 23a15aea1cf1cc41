/*
 * Answers with the folder set for this process or, while that is empty, the user data folder,
 * looked up afresh each time.
 */
#include "engine/base/DataDirectory.h"

#include "common/files/DataFolder.h"

namespace engine {
namespace {

std::filesystem::path& Override() {
  static std::filesystem::path path;
  return path;
}

}  // namespace

std::filesystem::path DataDirectory() {
  if (!Override().empty()) return Override();
  return common::files::UserDataDirectory();
}

void SetDataDirectory(const std::filesystem::path& path) { Override() = path; }

}  // namespace engine
