#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// A straight (not premultiplied) RGBA colour, each channel from 0 to 1.
struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}

  static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
  // 8-bit channels.
  static constexpr Color FromBytes(int red, int green, int blue, int alpha = 255) {
    return {static_cast<float>(red) / 255.0f, static_cast<float>(green) / 255.0f, static_cast<float>(blue) / 255.0f,
            static_cast<float>(alpha) / 255.0f};
  }

  // "#RRGGBB", "#RRGGBBAA", "#RGB" or one of the names white, black, red, green, blue, yellow,
  // cyan, magenta, grey/gray, orange, purple, clear (case-sensitive, as rich text writes them).
  static std::optional<Color> Parse(std::string_view text);

  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr bool operator==(const Color&) const = default;

  // 0xAARRGGBB with premultiplied channels, as the rasterizer stores pixels.
  std::uint32_t ToPremultipliedArgb() const;
};

}  // namespace engine
