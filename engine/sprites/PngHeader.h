#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Pixel size of a PNG image.
struct PngSize {
  int width = 0;   // pixels
  int height = 0;  // pixels
};

// Reads the size from a PNG file's header (the IHDR chunk, which must come first) after
// checking the signature and the chunk's checksum. Nothing else of the file is read.
// On failure returns nothing and sets `error` to a reason that names the file.
std::optional<PngSize> ReadPngSize(const std::filesystem::path& file, std::string* error);

}  // namespace engine
