#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace test_support {

// A fresh, empty folder in the system temp folder for one test, removed with everything in
// it when the object goes. `name` starts the folder's name, so leftovers say who made them.
class ScratchFolder {
 public:
  explicit ScratchFolder(std::string_view name = "ninja-test");
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return root_; }
  std::filesystem::path Path(std::string_view relative) const { return root_ / relative; }

  // Writes a file below the folder, making the folders on its way.
  void Write(std::string_view relative, std::string_view text) const;
  void WriteBytes(std::string_view relative, const std::vector<std::uint8_t>& bytes) const;

 private:
  std::filesystem::path root_;
};

}  // namespace test_support
