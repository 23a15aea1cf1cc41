#pragma once

#include <cstdint>
#include <vector>

namespace test_support {

// A PNG file of the given size with every pixel transparent, encoded by SDL_image, so no
// binary image has to live in the source tree.
std::vector<std::uint8_t> PngBytes(std::uint32_t width, std::uint32_t height);

// `png` with the size in its header replaced and the header's checksum made to match, for
// sizes no encoder writes (a zero width).
std::vector<std::uint8_t> WithHeaderSize(std::vector<std::uint8_t> png, std::uint32_t width, std::uint32_t height);

}  // namespace test_support
