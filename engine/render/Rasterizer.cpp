/*
 * Draws into the target bitmap, with every shape cut to a clip that stays inside the bitmap. Edges
 * in float pixels become whole-pixel ranges through FirstCentre, and those ranges are then blended
 * or copied row by row. Grid-aligned images look up their texel columns once and reuse them for
 * every row, while polygons find a span per row and step through the texture in fixed point. The
 * drawing calls add to one pixel counter. The clip is derived from the bitmap's size, so it must
 * be set again whenever that size changes.
 */
#include "engine/render/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/render/PixelSpans.h"

namespace engine {
namespace {

// First pixel whose centre lies at or after `edge`.
inline int FirstCentre(float edge) { return static_cast<int>(std::ceil(edge - 0.5f)); }

}  // namespace

// Rectangles that do not overlap give an inverted result, not a zero one: {0, 0, 4, 4} with {6, 0,
// 8, 4} gives {6, 0, 4, 4}. Callers must test Empty() before using the width.
PixelRect PixelRect::Intersect(const PixelRect& o) const {
  return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

Rasterizer::Rasterizer(Bitmap& target) : target_(target) { ResetClip(); }

// Cutting the clip to the bitmap here is what lets the drawing methods form row pointers without
// checking bounds again.
void Rasterizer::SetClip(const PixelRect& clip) { clip_ = clip.Intersect({0, 0, target_.Width(), target_.Height()}); }

void Rasterizer::ResetClip() { clip_ = {0, 0, target_.Width(), target_.Height()}; }

// Ignores the clip and forces alpha to 1, which keeps the target opaque.
void Rasterizer::Clear(Color color) {
  target_.Fill(color.WithAlpha(1.0f).ToPremultipliedArgb());
  pixelsWritten_ += static_cast<std::int64_t>(target_.Width()) * target_.Height();
}

void Rasterizer::FillRect(float x0, float y0, float x1, float y1, Color color) {
  // A pixel is covered when its centre lies in [x0, x1): edges 0.6 and 2.5 give 1 and 2, so only
  // pixel 1 (centre 1.5) is filled. Reversed edges give an empty area and draw nothing.
  const PixelRect area = PixelRect{FirstCentre(x0), FirstCentre(y0), FirstCentre(x1), FirstCentre(y1)}.Intersect(clip_);
  if (area.Empty() || color.a <= 0.0f) return;
  const std::uint32_t pixel = color.ToPremultipliedArgb();
  for (int y = area.y0; y < area.y1; ++y) BlendConstant(target_.Row(y) + area.x0, pixel, area.x1 - area.x0);
  pixelsWritten_ += static_cast<std::int64_t>(area.x1 - area.x0) * (area.y1 - area.y0);
}

void Rasterizer::Blit(const Texture& texture, const TexelRect& source, float x0, float y0, float x1, float y1,
                      bool flipX, bool flipY, Color color) {
  // A reversed span means a mirrored image. Toggling the flag rather than setting it lets a
  // reversed span and a requested flip cancel out.
  if (x1 < x0) {
    std::swap(x0, x1);
    flipX = !flipX;
  }
  if (y1 < y0) {
    std::swap(y0, y1);
    flipY = !flipY;
  }
  const PixelRect area = PixelRect{FirstCentre(x0), FirstCentre(y0), FirstCentre(x1), FirstCentre(y1)}.Intersect(clip_);
  // An area that is not empty implies x1 > x0 and y1 > y0, so the divisions by width and height
  // below never divide by zero.
  if (area.Empty() || source.w <= 0.0f || source.h <= 0.0f || color.a <= 0.0f) return;
  const float width = x1 - x0;
  const float height = y1 - y0;
  // Texels per pixel on each axis; the less shrunken axis picks the level. With 64 x 64 texels on
  // 16 x 32 pixels the ratios are 4 and 2, and 2 is used.
  const std::size_t levelIndex = texture.LevelFor(std::min(source.w / width, source.h / height));
  const Bitmap& level = texture.Level(levelIndex);
  // Each level halves the one before: at level 2 the scale is 0.25, and a source x of 40 becomes
  // 10.
  const float scale = std::ldexp(1.0f, -static_cast<int>(levelIndex));
  const float sx = source.x * scale, sy = source.y * scale, sw = source.w * scale, sh = source.h * scale;
  // The texels that the source touches, partly covered ones included: sx 2.5 and sw 3 give 2 to 5.
  // Using minX as the lower bound for maxX leaves at least one texel even for a source outside the
  // level.
  const int minX = std::clamp(static_cast<int>(std::floor(sx)), 0, level.Width() - 1);
  const int maxX = std::clamp(static_cast<int>(std::ceil(sx + sw)) - 1, minX, level.Width() - 1);
  const int minY = std::clamp(static_cast<int>(std::floor(sy)), 0, level.Height() - 1);
  const int maxY = std::clamp(static_cast<int>(std::ceil(sy + sh)) - 1, minY, level.Height() - 1);

  // Each thread has its own table, and its storage is reused from call to call.
  thread_local std::vector<int> columns;
  columns.resize(static_cast<std::size_t>(area.x1 - area.x0));
  for (int x = area.x0; x < area.x1; ++x) {
    // Samples at the pixel centre. With x0 10, width 4 and two texels, pixel 10 has u 0.125 and
    // takes texel 0, or texel 1 when flipped (0.875 * 2 = 1.75).
    float u = (static_cast<float>(x) + 0.5f - x0) / width;
    if (flipX) u = 1.0f - u;
    columns[static_cast<std::size_t>(x - area.x0)] = std::clamp(static_cast<int>(std::floor(sx + u * sw)), minX, maxX);
  }
  const Modulation modulation(color);
  // Only an opaque texture with an unchanged colour may overwrite the target; otherwise the result
  // depends on the pixels already there.
  const bool copy = texture.Opaque() && modulation.identity;
  const int count = area.x1 - area.x0;
  // Texels side by side in the picture and on the screen: read them in place.
  const bool unitSteps = !flipX && columns.back() - columns.front() == count - 1;
  // No texel row is -1, so the first row is always sampled and never copied from a row above the
  // area.
  int previousTexelRow = -1;
  for (int y = area.y0; y < area.y1; ++y) {
    float v = (static_cast<float>(y) + 0.5f - y0) / height;
    if (flipY) v = 1.0f - v;
    const int texelRow = std::clamp(static_cast<int>(std::floor(sy + v * sh)), minY, maxY);
    const std::uint32_t* texels = level.Row(texelRow);
    std::uint32_t* row = target_.Row(y) + area.x0;
    if (copy && texelRow == previousTexelRow) {
      std::memcpy(row, target_.Row(y - 1) + area.x0, static_cast<std::size_t>(count) * sizeof(std::uint32_t));
      continue;  // an enlarged opaque picture repeats its rows
    }
    previousTexelRow = texelRow;
    if (unitSteps) {
      const std::uint32_t* span = texels + columns.front();
      if (copy) {
        std::memcpy(row, span, static_cast<std::size_t>(count) * sizeof(std::uint32_t));
      } else {
        BlendSpan(row, span, count, modulation);
      }
    } else if (copy) {
      for (int i = 0; i < count; ++i) row[i] = texels[columns[static_cast<std::size_t>(i)]];
    } else {
      BlendGathered(row, texels, columns.data(), count, modulation);
    }
  }
  pixelsWritten_ += static_cast<std::int64_t>(area.x1 - area.x0) * (area.y1 - area.y0);
}

// Each pixel row is filled from its leftmost to its rightmost edge crossing. This needs a convex
// outline, as a notch in a concave one would be filled too.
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
  thread_local std::vector<std::uint32_t> gathered;
  const Bitmap* level = nullptr;
  float scale = 1.0f;
  int minX = 0, maxX = 0, minY = 0, maxY = 0;
  if (texture != nullptr) {
    // The determinant is the texel area of one pixel, so its root is the mean step per axis: 16
    // gives 4 texels per pixel.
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
        // The half-open test guarantees that a.y and b.y differ here. For an edge from (0, 0) to
        // (4, 8), centre row 2.5 is crossed at x 1.25.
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
    std::uint32_t* row = target_.Row(y) + start;
    const int width = end - start;
    if (level == nullptr) {
      BlendConstant(row, solid, width);
    } else {
      const Vec2 first = pixelToTexel.Apply({static_cast<float>(start) + 0.5f, centreY});
      // 16.16 fixed point along the span (textures are far smaller than 32768 texels).
      const auto fixed = [](float value) { return static_cast<std::int32_t>(std::floor(value * 65536.0f)); };
      // The upper 16 bits are the texel index: 2.5 becomes 163840, and shifting right by 16 gives
      // 2. Rounding down keeps -0.25 at index -1, which counts as outside.
      std::int32_t u = fixed(first.x * scale);
      std::int32_t v = fixed(first.y * scale);
      // Moving one pixel right changes the texel position by (a, b), so a scaled step of 0.5 is
      // stored as 32768 and reaches a new texel every second pixel.
      const std::int32_t du = fixed(pixelToTexel.a * scale);
      const std::int32_t dv = fixed(pixelToTexel.b * scale);
      const std::int32_t lastU = u + du * (width - 1), lastV = v + dv * (width - 1);
      const auto inside = [](std::int32_t fixedValue, int low, int high) {
        return (fixedValue >> 16) >= low && (fixedValue >> 16) <= high;
      };
      const int stride = level->Width();
      const std::uint32_t* texels = level->Data();
      if (inside(u, minX, maxX) && inside(lastU, minX, maxX) && inside(v, minY, maxY) && inside(lastV, minY, maxY)) {
        // The span maps into the picture at both ends, so everywhere between: no clamping.
        BlendAffine(row, texels, stride, u, v, du, dv, width, modulation);
      } else {
        gathered.resize(static_cast<std::size_t>(width));
        for (int i = 0; i < width; ++i, u += du, v += dv) {
          // Clamping to the source's own range, not the whole level, keeps neighbouring pictures
          // of a sheet out: with a range of 8 to 15, index 16 reads texel 15.
          const int tx = std::clamp(u >> 16, minX, maxX);
          const int ty = std::clamp(v >> 16, minY, maxY);
          gathered[static_cast<std::size_t>(i)] = texels[ty * stride + tx];
        }
        BlendSpan(row, gathered.data(), width, modulation);
      }
    }
    pixelsWritten_ += end - start;
  }
}

}  // namespace engine
