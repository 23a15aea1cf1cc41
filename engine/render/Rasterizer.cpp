#include "engine/render/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

// Channel factors from 0 to 256 for multiplying a premultiplied texel by a straight colour.
struct Modulation {
  std::uint32_t r = 256, g = 256, b = 256, a = 256;
  bool identity = true;

  explicit Modulation(Color color) {
    const auto factor = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 256.0f + 0.5f); };
    const float alpha = std::clamp(color.a, 0.0f, 1.0f);
    a = factor(alpha);
    r = factor(color.r * alpha);
    g = factor(color.g * alpha);
    b = factor(color.b * alpha);
    identity = a == 256 && r == 256 && g == 256 && b == 256;
  }

  std::uint32_t Apply(std::uint32_t texel) const {
    const std::uint32_t ta = ((texel >> 24) * a) >> 8;
    const std::uint32_t tr = (((texel >> 16) & 255) * r) >> 8;
    const std::uint32_t tg = (((texel >> 8) & 255) * g) >> 8;
    const std::uint32_t tb = ((texel & 255) * b) >> 8;
    return (ta << 24) | (tr << 16) | (tg << 8) | tb;
  }
};

// Source over destination; the destination stays opaque.
inline std::uint32_t Over(std::uint32_t destination, std::uint32_t source) {
  const std::uint32_t alpha = source >> 24;
  if (alpha == 255) return source;
  if (alpha == 0) return destination;
  const std::uint32_t keep = 256 - alpha;
  const std::uint32_t rb = (((destination & 0x00FF00FFu) * keep) >> 8) & 0x00FF00FFu;
  const std::uint32_t g = (((destination & 0x0000FF00u) * keep) >> 8) & 0x0000FF00u;
  return (source + rb + g) | 0xFF000000u;
}

// First pixel whose centre lies at or after `edge`.
inline int FirstCentre(float edge) { return static_cast<int>(std::ceil(edge - 0.5f)); }

}  // namespace

PixelRect PixelRect::Intersect(const PixelRect& o) const {
  return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

Rasterizer::Rasterizer(Bitmap& target) : target_(target) { ResetClip(); }

void Rasterizer::SetClip(const PixelRect& clip) { clip_ = clip.Intersect({0, 0, target_.Width(), target_.Height()}); }

void Rasterizer::ResetClip() { clip_ = {0, 0, target_.Width(), target_.Height()}; }

void Rasterizer::Clear(Color color) {
  target_.Fill(color.WithAlpha(1.0f).ToPremultipliedArgb());
  pixelsWritten_ += static_cast<std::int64_t>(target_.Width()) * target_.Height();
}

void Rasterizer::FillRect(float x0, float y0, float x1, float y1, Color color) {
  const PixelRect area = PixelRect{FirstCentre(x0), FirstCentre(y0), FirstCentre(x1), FirstCentre(y1)}.Intersect(clip_);
  if (area.Empty() || color.a <= 0.0f) return;
  const std::uint32_t pixel = color.ToPremultipliedArgb();
  const bool opaque = (pixel >> 24) == 255;
  for (int y = area.y0; y < area.y1; ++y) {
    std::uint32_t* row = target_.Row(y);
    if (opaque) {
      std::fill(row + area.x0, row + area.x1, pixel);
    } else {
      for (int x = area.x0; x < area.x1; ++x) row[x] = Over(row[x], pixel);
    }
  }
  pixelsWritten_ += static_cast<std::int64_t>(area.x1 - area.x0) * (area.y1 - area.y0);
}

void Rasterizer::Blit(const Texture& texture, const TexelRect& source, float x0, float y0, float x1, float y1,
                      bool flipX, bool flipY, Color color) {
  if (x1 < x0) {
    std::swap(x0, x1);
    flipX = !flipX;
  }
  if (y1 < y0) {
    std::swap(y0, y1);
    flipY = !flipY;
  }
  const PixelRect area = PixelRect{FirstCentre(x0), FirstCentre(y0), FirstCentre(x1), FirstCentre(y1)}.Intersect(clip_);
  if (area.Empty() || source.w <= 0.0f || source.h <= 0.0f || color.a <= 0.0f) return;
  const float width = x1 - x0;
  const float height = y1 - y0;
  const std::size_t levelIndex = texture.LevelFor(std::min(source.w / width, source.h / height));
  const Bitmap& level = texture.Level(levelIndex);
  const float scale = std::ldexp(1.0f, -static_cast<int>(levelIndex));
  const float sx = source.x * scale, sy = source.y * scale, sw = source.w * scale, sh = source.h * scale;
  const int minX = std::clamp(static_cast<int>(std::floor(sx)), 0, level.Width() - 1);
  const int maxX = std::clamp(static_cast<int>(std::ceil(sx + sw)) - 1, minX, level.Width() - 1);
  const int minY = std::clamp(static_cast<int>(std::floor(sy)), 0, level.Height() - 1);
  const int maxY = std::clamp(static_cast<int>(std::ceil(sy + sh)) - 1, minY, level.Height() - 1);

  thread_local std::vector<int> columns;
  columns.resize(static_cast<std::size_t>(area.x1 - area.x0));
  for (int x = area.x0; x < area.x1; ++x) {
    float u = (static_cast<float>(x) + 0.5f - x0) / width;
    if (flipX) u = 1.0f - u;
    columns[static_cast<std::size_t>(x - area.x0)] = std::clamp(static_cast<int>(std::floor(sx + u * sw)), minX, maxX);
  }
  const Modulation modulation(color);
  const bool copy = texture.Opaque() && modulation.identity;
  for (int y = area.y0; y < area.y1; ++y) {
    float v = (static_cast<float>(y) + 0.5f - y0) / height;
    if (flipY) v = 1.0f - v;
    const int texelRow = std::clamp(static_cast<int>(std::floor(sy + v * sh)), minY, maxY);
    const std::uint32_t* texels = level.Row(texelRow);
    std::uint32_t* row = target_.Row(y) + area.x0;
    const int count = area.x1 - area.x0;
    if (copy) {
      for (int i = 0; i < count; ++i) row[i] = texels[columns[static_cast<std::size_t>(i)]];
    } else if (modulation.identity) {
      for (int i = 0; i < count; ++i) row[i] = Over(row[i], texels[columns[static_cast<std::size_t>(i)]]);
    } else {
      for (int i = 0; i < count; ++i) {
        const std::uint32_t texel = texels[columns[static_cast<std::size_t>(i)]];
        if (texel != 0) row[i] = Over(row[i], modulation.Apply(texel));
      }
    }
  }
  pixelsWritten_ += static_cast<std::int64_t>(area.x1 - area.x0) * (area.y1 - area.y0);
}

void Rasterizer::FillPolygon(const Vec2* points, int count, const Texture* texture, const Affine2D& pixelToTexel,
                             const TexelRect& clamp, Color color) {
  if (count < 3 || color.a <= 0.0f) return;
  float top = points[0].y, bottom = points[0].y;
  for (int i = 1; i < count; ++i) {
    top = std::min(top, points[i].y);
    bottom = std::max(bottom, points[i].y);
  }
  const int rowStart = std::max(FirstCentre(top), clip_.y0);
  const int rowEnd = std::min(FirstCentre(bottom), clip_.y1);
  if (rowStart >= rowEnd) return;

  const Modulation modulation(color);
  const std::uint32_t solid = color.ToPremultipliedArgb();
  const Bitmap* level = nullptr;
  float scale = 1.0f;
  int minX = 0, maxX = 0, minY = 0, maxY = 0;
  if (texture != nullptr) {
    const float texelsPerPixel = std::sqrt(std::fabs(pixelToTexel.Determinant()));
    const std::size_t levelIndex = texture->LevelFor(texelsPerPixel);
    level = &texture->Level(levelIndex);
    scale = std::ldexp(1.0f, -static_cast<int>(levelIndex));
    minX = std::clamp(static_cast<int>(std::floor(clamp.x * scale)), 0, level->Width() - 1);
    maxX = std::clamp(static_cast<int>(std::ceil((clamp.x + clamp.w) * scale)) - 1, minX, level->Width() - 1);
    minY = std::clamp(static_cast<int>(std::floor(clamp.y * scale)), 0, level->Height() - 1);
    maxY = std::clamp(static_cast<int>(std::ceil((clamp.y + clamp.h) * scale)) - 1, minY, level->Height() - 1);
  }

  for (int y = rowStart; y < rowEnd; ++y) {
    const float centreY = static_cast<float>(y) + 0.5f;
    float left = 0.0f, right = 0.0f;
    bool found = false;
    for (int i = 0; i < count; ++i) {
      const Vec2 a = points[i];
      const Vec2 b = points[(i + 1) % count];
      // Half-open in y, so a vertex row is counted by exactly one of its two edges.
      if ((a.y <= centreY && centreY < b.y) || (b.y <= centreY && centreY < a.y)) {
        const float x = a.x + (centreY - a.y) * (b.x - a.x) / (b.y - a.y);
        if (!found) {
          left = right = x;
          found = true;
        } else {
          left = std::min(left, x);
          right = std::max(right, x);
        }
      }
    }
    if (!found) continue;
    const int start = std::max(FirstCentre(left), clip_.x0);
    const int end = std::min(FirstCentre(right), clip_.x1);
    if (start >= end) continue;
    std::uint32_t* row = target_.Row(y);
    if (level == nullptr) {
      for (int x = start; x < end; ++x) row[x] = Over(row[x], solid);
    } else {
      const Vec2 first = pixelToTexel.Apply({static_cast<float>(start) + 0.5f, centreY});
      float u = first.x * scale;
      float v = first.y * scale;
      const float du = pixelToTexel.a * scale;
      const float dv = pixelToTexel.b * scale;
      for (int x = start; x < end; ++x, u += du, v += dv) {
        const int tx = std::clamp(static_cast<int>(std::floor(u)), minX, maxX);
        const int ty = std::clamp(static_cast<int>(std::floor(v)), minY, maxY);
        const std::uint32_t texel = level->Row(ty)[tx];
        if (texel != 0) row[x] = Over(row[x], modulation.identity ? texel : modulation.Apply(texel));
      }
    }
    pixelsWritten_ += end - start;
  }
}

}  // namespace engine
