/*
 * Makes small PNG files in memory for tests. PngBytes lets SDL_image encode a transparent surface
 * into a byte vector through a hand-made stream; WithHeaderSize then patches the size fields of
 * such bytes and recomputes the header's checksum, leaving the image data as it was.
 */
#include "tests/support/Png.h"

#include <SDL.h>
#include <SDL_image.h>
#include <zlib.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace test_support {

namespace {

// Signature (8 bytes), then the IHDR chunk: length (4), type (4), data (13), checksum (4).
constexpr std::size_t IHDR_TYPE = 12;
// 8 + 4 + 4 = 16: the width fills bytes 16 to 19 and the height bytes 20 to 23.
constexpr std::size_t IHDR_DATA = 16;
constexpr std::size_t IHDR_DATA_LENGTH = 13;

// Writes the highest byte first, as PNG stores its numbers: 300 becomes 0, 0, 1, 44. The four
// bytes from `at` must exist already; nothing is checked here.
void PutBigEndian(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i)
    bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

}  // namespace

std::vector<std::uint8_t> PngBytes(std::uint32_t width, std::uint32_t height) {
  const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
      SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(width), static_cast<int>(height), 32, SDL_PIXELFORMAT_RGBA32),
      &SDL_FreeSurface);
  if (!surface) throw std::runtime_error(std::string("cannot make a surface for a PNG: ") + SDL_GetError());
  // In RGBA32 a pixel of 0 has alpha 0, so the fill makes it transparent.
  SDL_FillRect(surface.get(), nullptr, 0);

  // Encoded into a growing memory stream: SDL_image writes through an SDL_RWops.
  std::vector<std::uint8_t> png;
  const std::unique_ptr<SDL_RWops, decltype(&SDL_FreeRW)> stream(SDL_AllocRW(), &SDL_FreeRW);
  if (!stream) throw std::runtime_error(std::string("cannot make a stream for a PNG: ") + SDL_GetError());
  // The stream only borrows the vector; its deleter frees the SDL_RWops and not the bytes.
  stream->hidden.unknown.data1 = &png;
  stream->write = [](SDL_RWops* context, const void* data, size_t size, size_t count) -> size_t {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context->hidden.unknown.data1);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size * count);
    // SDL expects the number of items written, not of bytes; fewer than `count` would mean an
    // error.
    return count;
  };
  // Offset and origin are ignored and the answer is the end of the data: the stream can only
  // append.
  stream->seek = [](SDL_RWops* context, Sint64, int) -> Sint64 {
    return static_cast<Sint64>(static_cast<std::vector<std::uint8_t>*>(context->hidden.unknown.data1)->size());
  };
  stream->size = [](SDL_RWops* context) -> Sint64 {
    return static_cast<Sint64>(static_cast<std::vector<std::uint8_t>*>(context->hidden.unknown.data1)->size());
  };
  stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  stream->close = [](SDL_RWops*) { return 0; };
  // The 0 leaves the stream to its unique_ptr instead of having SDL_image close it.
  if (IMG_SavePNG_RW(surface.get(), stream.get(), 0) != 0) {
    throw std::runtime_error(std::string("cannot encode a PNG: ") + IMG_GetError());
  }
  return png;
}

std::vector<std::uint8_t> WithHeaderSize(std::vector<std::uint8_t> png, std::uint32_t width, std::uint32_t height) {
  // The header with its checksum ends at 16 + 13 + 4 = 33 bytes. Only the length is checked, not
  // the signature.
  if (png.size() < IHDR_DATA + IHDR_DATA_LENGTH + 4) throw std::invalid_argument("not a PNG with a header");
  PutBigEndian(png, IHDR_DATA, width);
  PutBigEndian(png, IHDR_DATA + 4, height);
  // A chunk's checksum covers its type and data but not its length: 17 bytes from offset 12.
  const auto checksum = static_cast<std::uint32_t>(
      crc32(0, png.data() + IHDR_TYPE, static_cast<uInt>(IHDR_DATA + IHDR_DATA_LENGTH - IHDR_TYPE)));
  PutBigEndian(png, IHDR_DATA + IHDR_DATA_LENGTH, checksum);
  return png;
}

}  // namespace test_support
