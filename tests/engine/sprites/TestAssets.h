/*
 * Gives tests a temporary asset folder and generates the PNG images in it from nothing but their
 * sizes. Constructing the folder object copies test data, turns the manifest into images and
 * points a process-wide environment variable at the folder; destroying it undoes both. Objects
 * whose lifetimes overlap must therefore be destroyed in reverse order, so that each restores the
 * value it found.
 */
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::testing {

// A valid RGBA PNG of the given size (all pixels transparent, stored without compression),
// so no binary file has to live in the source tree.
inline std::vector<std::uint8_t> PngBytes(std::uint32_t width, std::uint32_t height) {
  // CRC-32 as PNG uses it, computed bit by bit with the reflected polynomial and inverted at both
  // ends.
  auto crc = [](const std::uint8_t* data, std::size_t count) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < count; ++i) {
      c ^= data[i];
      for (int bit = 0; bit < 8; ++bit) c = (c & 1u) != 0 ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
  };
  // PNG numbers are big-endian: 5 becomes 00 00 00 05.
  auto put32 = [](std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
  };
  std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  auto chunk = [&](const char* type, const std::vector<std::uint8_t>& data) {
    // The length counts the data alone, while the checksum covers type and data, hence the joined
    // body.
    put32(png, static_cast<std::uint32_t>(data.size()));
    std::vector<std::uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    png.insert(png.end(), body.begin(), body.end());
    put32(png, crc(body.data(), body.size()));
  };
  std::vector<std::uint8_t> header;
  put32(header, width);
  put32(header, height);
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, no interlace
  chunk("IHDR", header);

  // Every row starts with a filter byte, followed by four bytes a pixel: 3 x 5 gives 5 * 13 = 65
  // bytes.
  const std::vector<std::uint8_t> raw(static_cast<std::size_t>(height) * (1 + 4 * std::size_t{width}), 0);
  std::vector<std::uint8_t> zlib{0x78, 0x01};
  // A stored block holds at most 65535 bytes, so 320 x 180 (230580 bytes) takes four. The at == 0
  // test lets empty data through once, as the stream needs a final block.
  for (std::size_t at = 0; at < raw.size() || at == 0;) {
    const std::size_t length = std::min<std::size_t>(raw.size() - at, 65535);
    const bool last = at + length == raw.size();
    zlib.push_back(last ? 1 : 0);
    // Deflate wants the length and its complement low byte first, unlike put32.
    zlib.insert(zlib.end(), {static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8),
                             static_cast<std::uint8_t>(~length), static_cast<std::uint8_t>(~length >> 8)});
    zlib.insert(zlib.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                raw.begin() + static_cast<std::ptrdiff_t>(at + length));
    at += length;
    if (last) break;
  }
  // Adler-32 of the uncompressed bytes. With zeros a stays 1 and b counts them, so 65 bytes give
  // 0x00410001.
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  put32(zlib, (b << 16) | a);
  chunk("IDAT", zlib);
  chunk("IEND", {});
  return png;
}

// A fresh asset folder for one test, made AssetDirectory() (NINJA_ASSET_DIR) until destroyed.
// Built from a folder of tests/data: its files are copied, and the images its images.json
// lists ({"Sprites/Kunai.png": [64, 16]}) are generated.
class TempAssets {
 public:
  explicit TempAssets(std::string_view dataFolder = {}) {
    static int counter = 0;
    root_ = std::filesystem::temp_directory_path() /
            ("ninja-assets-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    // A process id can be reused, so an earlier run may have left this folder behind.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    // Copied at once, because setenv may invalidate the pointer. An unset variable leaves
    // previous_ empty, which the destructor tells apart from a set one.
    if (const char* old = std::getenv("NINJA_ASSET_DIR")) previous_ = old;
    ::setenv("NINJA_ASSET_DIR", root_.c_str(), 1);
    if (dataFolder.empty()) return;
    std::filesystem::copy(std::filesystem::path(NINJA_TEST_DATA_DIR) / dataFolder, root_,
                          std::filesystem::copy_options::recursive);
    const std::filesystem::path manifest = root_ / "images.json";
    if (!std::filesystem::exists(manifest)) return;
    const nlohmann::json images = nlohmann::json::parse(std::ifstream(manifest));
    for (const auto& [file, size] : images.items())
      Png(file, size[0].get<std::uint32_t>(), size[1].get<std::uint32_t>());
    // Removed so that the manifest does not pass for an asset.
    std::filesystem::remove(manifest);
  }
  ~TempAssets() {
    if (previous_) {
      ::setenv("NINJA_ASSET_DIR", previous_->c_str(), 1);
    } else {
      ::unsetenv("NINJA_ASSET_DIR");
    }
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  // A copy would delete the same folder and restore the variable a second time.
  TempAssets(const TempAssets&) = delete;
  TempAssets& operator=(const TempAssets&) = delete;

  const std::filesystem::path& Root() const { return root_; }
  // An absolute argument would replace the root instead of extending it.
  std::filesystem::path Path(std::string_view relative) const { return root_ / relative; }

  void Write(std::string_view relative, std::string_view text) const {
    WriteBytes(relative, std::vector<std::uint8_t>(text.begin(), text.end()));
  }
  void WriteBytes(std::string_view relative, const std::vector<std::uint8_t>& bytes) const {
    const std::filesystem::path file = Path(relative);
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of the statement, so the file is complete on return.
    // Existing content is overwritten.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  void Png(std::string_view relative, std::uint32_t width, std::uint32_t height) const {
    WriteBytes(relative, PngBytes(width, height));
  }

 private:
  std::filesystem::path root_;
  std::optional<std::string> previous_;
};

}  // namespace engine::testing
