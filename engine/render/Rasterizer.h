#pragma once

#include <cstdint>

#include "engine/base/Vector.h"
#include "engine/core/Transform.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Color.h"
#include "engine/render/Texture.h"

namespace engine {

// A rectangle of whole pixels, [x0, x1) x [y0, y1), rows counted from the top.
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  PixelRect Intersect(const PixelRect& o) const;
  bool operator==(const PixelRect&) const = default;
};

// A rectangle of texels of a texture's full-size level (x to the right, y down).
struct TexelRect {
  float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
};

// Draws into an opaque bitmap in software: rectangles and images aligned with the pixel grid
// (the common case, kept fast), and convex polygons mapped onto an image by any affine
// transform (rotation, radial fill pieces, lines). Pixel centres decide coverage with
// half-open edges, so polygons that share an edge never blend a pixel twice. Images are
// premultiplied; the colour multiplies each texel (alpha included).
class Rasterizer {
 public:
  explicit Rasterizer(Bitmap& target);

  const Bitmap& Target() const { return target_; }
  void SetClip(const PixelRect& clip);
  void ResetClip();
  const PixelRect& Clip() const { return clip_; }

  void Clear(Color color);
  // [x0, x1) x [y0, y1) in pixels (fractions allowed).
  void FillRect(float x0, float y0, float x1, float y1, Color color);
  // The texels `source` stretched over the pixel rectangle, mirrored on request.
  void Blit(const Texture& texture, const TexelRect& source, float x0, float y0, float x1, float y1, bool flipX,
            bool flipY, Color color);
  // A convex polygon (pixel coordinates, either winding). With a texture, each pixel centre
  // is mapped to full-size texel coordinates through `pixelToTexel` and the nearest texel
  // inside `clamp` is used; without one it is filled with `color`.
  void FillPolygon(const Vec2* points, int count, const Texture* texture, const Affine2D& pixelToTexel,
                   const TexelRect& clamp, Color color);

  // Pixels written since the counter was last reset (benchmarks check the work was done).
  std::int64_t PixelsWritten() const { return pixelsWritten_; }
  void ResetCounters() { pixelsWritten_ = 0; }

 private:
  Bitmap& target_;
  PixelRect clip_;
  std::int64_t pixelsWritten_ = 0;
};

}  // namespace engine
