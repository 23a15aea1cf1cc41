/*
 * Joins a relative path to the source folder the build defines.
 */
#include "tests/support/SourcePaths.h"

namespace test_support {

std::filesystem::path SourcePath(std::string_view relative) {
  return std::filesystem::path(NINJA_SOURCE_DIR) / relative;
}

}  // namespace test_support
