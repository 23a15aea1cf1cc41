#pragma once

#include <filesystem>
#include <string_view>

namespace test_support {

// A path inside the source tree (e.g. "tests/maps", "assets/config"). The tree's location is
// compiled into one file only, so that every other test source compiles the same in any
// checkout and the compiler cache serves clones in other folders.
std::filesystem::path SourcePath(std::string_view relative);

}  // namespace test_support
