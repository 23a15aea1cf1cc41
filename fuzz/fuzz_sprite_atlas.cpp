// Any bytes as a sprite atlas beside a 64 x 48 image, and as an image without an atlas. A
// refusal names the file; an accepted sheet holds only sprites that lie inside the image,
// with distinct names, pivots within the rect and a positive finite scale.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "engine/sprites/SpriteLoading.h"
#include "fuzz/FuzzCheck.h"

namespace {

constexpr int IMAGE_WIDTH = 64;
constexpr int IMAGE_HEIGHT = 48;

// The highest byte goes out first, as PNG stores its integers: 64 becomes 00 00 00 40.
void PutBigEndian(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFFu);
}

// The signature and IHDR chunk of a PNG image, which is all the sheet reader looks at.
std::string PngHeader(std::uint32_t width, std::uint32_t height) {
  // The type and data are gathered apart from the length because a PNG chunk's CRC covers these
  // two only.
  std::string chunk = "IHDR";
  PutBigEndian(chunk, width);
  PutBigEndian(chunk, height);
  // The explicit count keeps the zero bytes; built from the bare literal, the string would end
  // after two.
  chunk += std::string("\x08\x06\x00\x00\x00", 5);
  std::uint32_t crc = 0xFFFFFFFFu;
  // Bytes are read as unsigned, since a negative char would sign-extend and spoil the upper bits
  // of the CRC.
  for (unsigned char byte : chunk) {
    crc ^= byte;
    // Subtracting the low bit from zero gives a mask of all ones or all zeros, so the polynomial
    // is applied only when that bit is set.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  std::string png("\x89PNG\r\n\x1a\n", 8);
  // The length counts the data without the type: 4 for the width, 4 for the height and 5 more
  // bytes make 13.
  PutBigEndian(png, 13);
  png += chunk;
  PutBigEndian(png, crc ^ 0xFFFFFFFFu);
  return png;
}

void CheckAtlas(const std::string& bytes) {
  // The image is the same for every input, so it is written once per process and only the atlas
  // beside it changes.
  static const bool imageWritten = [] {
    fuzz::ScratchFolder::Write("Sheet.png", PngHeader(IMAGE_WIDTH, IMAGE_HEIGHT));
    return true;
  }();
  (void)imageWritten;
  const auto atlas = fuzz::ScratchFolder::Write("Sheet.json", bytes);
  std::string error;
  const auto sheet = engine::ReadSpriteSheet(fuzz::ScratchFolder::Get(), "Sheet", &error);
  if (!sheet) {
    // Searching back from position 0 can match only at the start, which makes this a prefix test.
    fuzz::Require(error.rfind(atlas.string() + ": ", 0) == 0, "a refused atlas is named in the reason");
    return;
  }
  fuzz::Require(sheet->ImageWidth() == IMAGE_WIDTH && sheet->ImageHeight() == IMAGE_HEIGHT,
                "the sheet has the image's size");
  fuzz::Require(!sheet->Sprites().empty(), "an accepted atlas holds sprites");
  std::set<std::string> names;
  for (const auto& sprite : sheet->Sprites()) {
    fuzz::Require(!sprite->name.empty() && sprite->name.find(engine::SPRITE_NAME_SEPARATOR) == std::string::npos,
                  "a sprite has a name that a path can reach");
    fuzz::Require(names.insert(sprite->name).second && sheet->Find(sprite->name) == sprite,
                  "sprite names are distinct");
    // The far edges may touch the border: x 60 with w 4 ends at 64 and passes, while w 5 ends at
    // 65 and fails.
    fuzz::Require(sprite->x >= 0 && sprite->y >= 0 && sprite->w > 0 && sprite->h > 0 &&
                      sprite->x + sprite->w <= IMAGE_WIDTH && sprite->y + sprite->h <= IMAGE_HEIGHT,
                  "a sprite lies inside the image");
    fuzz::Require(
        sprite->pivot.x >= 0.0f && sprite->pivot.x <= 1.0f && sprite->pivot.y >= 0.0f && sprite->pivot.y <= 1.0f,
        "a pivot lies within the rect");
    fuzz::Require(std::isfinite(sprite->pixelsPerUnit) && sprite->pixelsPerUnit > 0.0f, "a sprite's scale is usable");
    // A positive finite scale is not enough for this: 64 divided by 1e-37 is already beyond the
    // largest float.
    const engine::Vec2 size = sprite->SizeInWorldUnits();
    fuzz::Require(std::isfinite(size.x) && std::isfinite(size.y), "a sprite's size in world units is finite");
  }
}

void CheckImage(const std::string& bytes) {
  // This name differs from the atlas's, so the Sheet.json written above does not describe this
  // image.
  const auto image = fuzz::ScratchFolder::Write("Raw.png", bytes);
  std::string error;
  const auto sheet = engine::ReadSpriteSheet(fuzz::ScratchFolder::Get(), "Raw", &error);
  if (!sheet) {
    fuzz::Require(error.rfind(image.string() + ": ", 0) == 0, "a refused image is named in the reason");
    return;
  }
  fuzz::Require(sheet->Sprites().size() == 1, "an image alone is one sprite");
  const auto& sprite = *sheet->Sprites().front();
  fuzz::Require(sprite.w == sheet->ImageWidth() && sprite.h == sheet->ImageHeight() && sprite.w > 0 && sprite.h > 0,
                "the sprite covers the whole image");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  CheckAtlas(bytes);
  CheckImage(bytes);
  return 0;
}
