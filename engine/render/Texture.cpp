/*
 * Builds an image's chain of halved levels, picks the level that suits a drawn size and supplies
 * two built-in textures. Those two are made on first use and then shared by all callers.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace engine {

Texture::Texture(Bitmap image, bool withLevels) {
  // Has to be read before the image is moved into levels_.
  opaque_ = image.IsOpaque();
  levels_.push_back(std::move(image));
  while (withLevels && (levels_.back().Width() > 1 || levels_.back().Height() > 1)) {
    levels_.push_back(levels_.back().HalfSize());
  }
}

std::size_t Texture::LevelFor(float texelsPerPixel) const {
  std::size_t level = 0;
  float covered = texelsPerPixel;
  // Each level halves the texels per pixel: 5 becomes 2.5, then 1.25, giving level 2. Stopping
  // below 2 leaves at least one texel per pixel.
  while (covered >= 2.0f && level + 1 < levels_.size()) {
    covered *= 0.5f;
    ++level;
  }
  return level;
}

std::shared_ptr<const Texture> Texture::White() {
  static const auto white = std::make_shared<const Texture>(Bitmap(1, 1, 0xFFFFFFFFu));
  return white;
}

std::shared_ptr<const Texture> Texture::SoftCircle() {
  static const auto circle = [] {
    constexpr int SIZE = 64;
    Bitmap disc(SIZE, SIZE);
    for (int y = 0; y < SIZE; ++y) {
      for (int x = 0; x < SIZE; ++x) {
        const float dx = (static_cast<float>(x) + 0.5f) / SIZE * 2.0f - 1.0f;
        const float dy = (static_cast<float>(y) + 0.5f) / SIZE * 2.0f - 1.0f;
        const float distance = std::sqrt(dx * dx + dy * dy);
        // Solid up to three quarters of the radius, then fading to zero at the rim: distance 0.9
        // gives alpha 0.4, stored as 102.
        const float alpha = std::clamp((1.0f - distance) * 4.0f, 0.0f, 1.0f);
        const auto a = static_cast<std::uint32_t>(alpha * 255.0f + 0.5f);
        // Premultiplied white has its alpha in all four channels.
        disc.Row(y)[x] = (a << 24) | (a << 16) | (a << 8) | a;
      }
    }
    return std::make_shared<const Texture>(std::move(disc));
  }();
  return circle;
}

}  // namespace engine
