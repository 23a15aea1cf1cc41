/*
 * Sets up a private asset folder for a test and points the engine at it through an environment
 * variable, which is put back at the end. That variable belongs to the whole process, so objects
 * whose lifetimes overlap must be destroyed in reverse order of creation.
 */
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/Png.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/SourcePaths.h"

namespace engine::testing {

// A fresh asset folder for one test, made AssetDirectory() (NINJA_ASSET_DIR) until destroyed.
// Built from a folder of tests/data: its files are copied, and the images its images.json
// lists ({"Sprites/Kunai.png": [64, 16]}) are generated.
class TempAssets {
 public:
  explicit TempAssets(std::string_view dataFolder = {}) {
    // Copied into a string at once, because the setenv below may invalidate the pointer from
    // getenv.
    if (const char* old = std::getenv("NINJA_ASSET_DIR")) previous_ = old;
    ::setenv("NINJA_ASSET_DIR", Root().c_str(), 1);
    // Without a data folder the test starts with an empty asset folder and adds its own files.
    if (dataFolder.empty()) return;
    std::filesystem::copy(test_support::SourcePath("tests/data") / dataFolder, Root(),
                          std::filesystem::copy_options::recursive);
    const std::filesystem::path manifest = Path("images.json");
    if (!std::filesystem::exists(manifest)) return;
    const nlohmann::json images = nlohmann::json::parse(std::ifstream(manifest));
    for (const auto& [file, size] : images.items())
      Png(file, size[0].get<std::uint32_t>(), size[1].get<std::uint32_t>());
    // Removed so that the list of images is not itself found as an asset.
    std::filesystem::remove(manifest);
  }
  ~TempAssets() {
    // A variable that was not set before is removed again, since setting it to an empty string
    // would not be the same.
    if (previous_) {
      ::setenv("NINJA_ASSET_DIR", previous_->c_str(), 1);
    } else {
      ::unsetenv("NINJA_ASSET_DIR");
    }
  }
  // A copy would restore the variable a second time.
  TempAssets(const TempAssets&) = delete;
  TempAssets& operator=(const TempAssets&) = delete;

  const std::filesystem::path& Root() const { return folder_.Path(); }
  std::filesystem::path Path(std::string_view relative) const { return folder_.Path(relative); }

  void Write(std::string_view relative, std::string_view text) const { folder_.Write(relative, text); }
  void WriteBytes(std::string_view relative, const std::vector<std::uint8_t>& bytes) const {
    folder_.WriteBytes(relative, bytes);
  }
  void Png(std::string_view relative, std::uint32_t width, std::uint32_t height) const {
    WriteBytes(relative, test_support::PngBytes(width, height));
  }

 private:
  // Destroyed after the destructor's body, so the variable no longer names this folder when it
  // goes.
  test_support::ScratchFolder folder_{"ninja-assets"};
  std::optional<std::string> previous_;
};

}  // namespace engine::testing
