/*
 * Makes a uniquely named temp folder, writes test files below it and deletes the whole tree at the
 * end.
 */
#include "tests/support/ScratchFolder.h"

#include <stdlib.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace test_support {

ScratchFolder::ScratchFolder(std::string_view name) {
  // mkdtemp replaces the six X's in place, so `pattern` holds the real path afterwards.
  std::string pattern = (std::filesystem::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "cannot make scratch folder " + pattern);
  }
  root_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  // With an error code remove_all reports failure without throwing, which a destructor must not
  // do.
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

void ScratchFolder::Write(std::string_view relative, std::string_view text) const {
  WriteBytes(relative, std::vector<std::uint8_t>(text.begin(), text.end()));
}

void ScratchFolder::WriteBytes(std::string_view relative, const std::vector<std::uint8_t>& bytes) const {
  const std::filesystem::path file = Path(relative);
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Checked once after the write, this catches a file that did not open as well.
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace test_support
