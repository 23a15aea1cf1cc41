/*
 * Finds a PNG's pixel size without decoding the image. ReadPngSize reads a fixed run of bytes,
 * then tests signature, amount read, chunk length and type, checksum and size in that order. The
 * first test that fails sets the error text and ends the call.
 */
#include "engine/sprites/PngHeader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <limits>

namespace engine {
namespace {

constexpr std::array<std::uint8_t, 8> SIGNATURE{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint32_t IHDR_LENGTH = 13;
// signature, chunk length, chunk type, IHDR data, chunk checksum
constexpr std::size_t HEADER_BYTES = SIGNATURE.size() + 4 + 4 + IHDR_LENGTH + 4;

// Each byte is widened before the shift, as a byte promoted to int could be shifted into the sign
// bit. The bytes 00 00 01 40 give 320.
std::uint32_t ReadBigEndian(const std::uint8_t* bytes) {
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
         std::uint32_t{bytes[3]};
}

// The CRC-32 PNG chunks carry (polynomial 0xEDB88320), over the chunk type and data.
std::uint32_t Crc32(const std::uint8_t* bytes, std::size_t count) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < count; ++i) {
    crc ^= bytes[i];
    // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // applied only for a set bit.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc ^ 0xFFFFFFFFu;
}

bool Refuse(std::string* error, const std::filesystem::path& file, const std::string& reason) {
  if (error != nullptr) *error = file.string() + ": " + reason;
  return false;
}

}  // namespace

std::optional<PngSize> ReadPngSize(const std::filesystem::path& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Refuse(error, file, "cannot be opened");
    return std::nullopt;
  }
  std::array<std::uint8_t, HEADER_BYTES> header{};
  in.read(reinterpret_cast<char*>(header.data()), header.size());
  const auto got = static_cast<std::size_t>(in.gcount());
  // Tested before the length, so a short file of another kind is called no PNG and not a PNG cut
  // short.
  if (got < SIGNATURE.size() || !std::equal(SIGNATURE.begin(), SIGNATURE.end(), header.begin())) {
    Refuse(error, file, "not a PNG image (bad signature)");
    return std::nullopt;
  }
  if (got < HEADER_BYTES) {
    Refuse(error, file, "PNG header is cut short");
    return std::nullopt;
  }
  const std::uint8_t* chunk = header.data() + SIGNATURE.size();
  const std::uint8_t* type = chunk + 4;
  if (ReadBigEndian(chunk) != IHDR_LENGTH || type[0] != 'I' || type[1] != 'H' || type[2] != 'D' || type[3] != 'R') {
    Refuse(error, file, "PNG does not start with an IHDR chunk");
    return std::nullopt;
  }
  const std::uint8_t* data = type + 4;
  // The checksum covers the 4 type bytes and the 13 data bytes, but not the length before them.
  if (Crc32(type, 4 + IHDR_LENGTH) != ReadBigEndian(data + IHDR_LENGTH)) {
    Refuse(error, file, "PNG header is damaged (IHDR checksum mismatch)");
    return std::nullopt;
  }
  const std::uint32_t width = ReadBigEndian(data);
  const std::uint32_t height = ReadBigEndian(data + 4);
  constexpr auto LIMIT = static_cast<std::uint32_t>(std::numeric_limits<int>::max());
  // The upper limit lets both values fit the int fields of PngSize.
  if (width == 0 || height == 0 || width > LIMIT || height > LIMIT) {
    Refuse(error, file, "PNG size " + std::to_string(width) + "x" + std::to_string(height) + " is not valid");
    return std::nullopt;
  }
  return PngSize{static_cast<int>(width), static_cast<int>(height)};
}

}  // namespace engine
