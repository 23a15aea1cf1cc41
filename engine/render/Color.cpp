/*
 * Converts colour text to straight float colours, and those to the packed premultiplied pixels the
 * rasterizer stores. Parse tries the fixed names first and then the hex forms, whose digit helpers
 * pass a bad character up as nullopt, so malformed text is refused whole. ToPremultipliedArgb
 * relies on ToByte for clamping and rounding.
 */
#include "engine/render/Color.h"

#include <algorithm>
#include <array>
#include <utility>

namespace engine {
namespace {

std::optional<int> HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

// Reads both characters unchecked, so `two` must hold at least two; Parse ensures it by accepting
// only 6 or 8 digits here. "1f" gives 1 * 16 + 15 = 31.
std::optional<int> HexByte(std::string_view two) {
  const auto high = HexDigit(two[0]);
  const auto low = HexDigit(two[1]);
  if (!high || !low) return std::nullopt;
  return *high * 16 + *low;
}

// Adding 0.5 before the cast rounds to nearest: 0.5 becomes 128, not 127. The clamp keeps the
// result within one byte, so packed channels cannot spill into each other.
int ToByte(float channel) { return static_cast<int>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

std::optional<Color> Color::Parse(std::string_view text) {
  static constexpr std::array<std::pair<std::string_view, Color>, 13> NAMED{{
      {"white", Color::FromBytes(255, 255, 255)},
      {"black", Color::FromBytes(0, 0, 0)},
      {"red", Color::FromBytes(255, 0, 0)},
      {"green", Color::FromBytes(0, 255, 0)},
      {"blue", Color::FromBytes(0, 0, 255)},
      {"yellow", Color::FromBytes(255, 235, 4)},
      {"cyan", Color::FromBytes(0, 255, 255)},
      {"magenta", Color::FromBytes(255, 0, 255)},
      {"grey", Color::FromBytes(128, 128, 128)},
      {"gray", Color::FromBytes(128, 128, 128)},
      {"orange", Color::FromBytes(255, 128, 0)},
      {"purple", Color::FromBytes(160, 32, 240)},
      {"clear", Color::FromBytes(0, 0, 0, 0)},
  }};
  for (const auto& [name, color] : NAMED) {
    if (name == text) return color;
  }
  if (text.empty() || text[0] != '#') return std::nullopt;
  const std::string_view digits = text.substr(1);
  if (digits.size() == 3) {
    std::array<int, 3> channels{};
    for (std::size_t i = 0; i < 3; ++i) {
      const auto digit = HexDigit(digits[i]);
      if (!digit) return std::nullopt;
      // Times 17 doubles the digit: "a" is 10, giving 170, the same as "aa".
      channels[i] = *digit * 17;
    }
    return Color::FromBytes(channels[0], channels[1], channels[2]);
  }
  if (digits.size() != 6 && digits.size() != 8) return std::nullopt;
  // Alpha starts at 255, so six digits give an opaque colour.
  std::array<int, 4> channels{0, 0, 0, 255};
  for (std::size_t i = 0; i * 2 < digits.size(); ++i) {
    const auto byte = HexByte(digits.substr(i * 2, 2));
    if (!byte) return std::nullopt;
    channels[i] = *byte;
  }
  return Color::FromBytes(channels[0], channels[1], channels[2], channels[3]);
}

std::uint32_t Color::ToPremultipliedArgb() const {
  const float alpha = std::clamp(a, 0.0f, 1.0f);
  // Colour is scaled by alpha before rounding: red 1 at alpha 0.5 packs to 0x80800000.
  const auto channel = [alpha](float c) { return static_cast<std::uint32_t>(ToByte(c * alpha)); };
  return (static_cast<std::uint32_t>(ToByte(alpha)) << 24) | (channel(r) << 16) | (channel(g) << 8) | channel(b);
}

}  // namespace engine
