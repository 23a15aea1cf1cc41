/*
 * Converts draws given in bottom-left screen coordinates to top-left pixels and picks a rectangle,
 * image or polygon routine for each. In a deferred frame the draw goes to the pending list
 * together with the current clip; otherwise the rasterizer runs it at once under its own clip,
 * which PushClip and PopClip keep in step. Finish carries out the list, and runs before anything
 * reads the picture or the counters. BeginFrame resets clips and counters, and EndFrame returns to
 * immediate drawing.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace engine {
namespace {

constexpr float ALIGNED_EPSILON = 1e-3f;  // pixels

bool Near(float a, float b) { return std::fabs(a - b) < ALIGNED_EPSILON; }

TexelRect WholeIfEmpty(const Texture& texture, TexelRect source) {
  if (source.w <= 0.0f || source.h <= 0.0f) {
    return {0.0f, 0.0f, static_cast<float>(texture.Width()), static_cast<float>(texture.Height())};
  }
  return source;
}

// Maps pixel positions onto texels for a quad whose corners are already in pixels.
bool PixelToTexel(const Quad& pixels, const TexelRect& source, Affine2D& out) {
  const Vec2 across = pixels[1] - pixels[0];
  const Vec2 up = pixels[3] - pixels[0];
  // Built from three corners, so the quad is taken to be a parallelogram: (1, 0) maps to corner 1
  // and (0, 1) to corner 3. Corner 2 is not used.
  const Affine2D unitToPixel{across.x, across.y, up.x, up.y, pixels[0].x, pixels[0].y};
  // A quad with almost no area has no usable inverse.
  if (std::fabs(unitToPixel.Determinant()) < 1e-6f) return false;
  // Texture rows run downwards, so the bottom edge of the quad is the last row of `source`.
  const Affine2D unitToTexel{source.w, 0.0f, 0.0f, -source.h, source.x, source.y + source.h};
  // Goes from pixel to unit square to texel. With a 16 x 16 source at 0, 0, the bottom-left corner
  // maps to texel (0, 16) and the top-left corner to (0, 0).
  out = unitToTexel * unitToPixel.Inverse();
  return true;
}

}  // namespace

Renderer::Renderer(int width, int height) : frame_(std::max(width, 1), std::max(height, 1), 0xFF000000u) {}

Renderer::~Renderer() = default;

void Renderer::SetThreads(int threads) {
  threads = std::clamp(threads, 1, 64);
  if (threads == threads_) return;
  // Draws already pending are carried out with the workers they were queued under, before those
  // are replaced.
  Finish();
  threads_ = threads;
  workers_ = threads > 1 ? std::make_unique<BandWorkers>(threads) : nullptr;
}

void Renderer::Finish() const {
  if (pending_.Empty()) return;
  // Execute's result is kept apart from the rasterizer's own count, and FrameCounters adds the
  // two.
  deferredPixels_ += pending_.Execute(frame_, workers_.get());
}

void Renderer::EndFrame() {
  Finish();
  deferred_ = false;
}

// Pending draws are dropped, not carried out, since they were placed for the old size. The
// rasterizer refers to frame_ itself, so assigning a new bitmap keeps that reference valid, but
// its clip still has the old size and must be reset. A call with the current size leaves the
// picture as it is.
void Renderer::Resize(int width, int height) {
  if (width == Width() && height == Height()) return;
  pending_.Clear();
  frame_ = Bitmap(std::max(width, 1), std::max(height, 1), 0xFF000000u);
  clips_.clear();
  rasterizer_.ResetClip();
}

void Renderer::BeginFrame(Color clear, bool deferred) {
  // Must come before the resets below, or the pixels of draws left over from the last frame would
  // be counted in this one.
  Finish();
  clips_.clear();
  rasterizer_.ResetClip();
  rasterizer_.ResetCounters();
  deferredPixels_ = 0;
  quads_ = 0;
  deferred_ = deferred;
  if (deferred_) {
    // The clear is queued like any other draw so that it keeps its place before them. The clips
    // were just emptied, so it covers the whole frame.
    pending_.FillRect(CurrentClip(), 0.0f, 0.0f, static_cast<float>(Width()), static_cast<float>(Height()),
                      clear.WithAlpha(1.0f));
  } else {
    rasterizer_.Clear(clear);
  }
}

PixelRect Renderer::ToPixelRect(const ScreenRect& rect) const {
  // Flips y: in a frame 100 high, a rectangle with y 10 and h 20 covers rows 70 to 90. Edges are
  // rounded rather than sizes, so rectangles that share an edge still meet.
  const float top = static_cast<float>(Height()) - (rect.y + rect.h);
  return {static_cast<int>(std::lround(rect.x)), static_cast<int>(std::lround(top)),
          static_cast<int>(std::lround(rect.x + rect.w)), static_cast<int>(std::lround(top + rect.h))};
}

void Renderer::PushClip(const ScreenRect& rect) {
  const PixelRect outer = clips_.empty() ? PixelRect{0, 0, Width(), Height()} : clips_.back();
  clips_.push_back(ToPixelRect(rect).Intersect(outer));
  rasterizer_.SetClip(clips_.back());
}

// A pop without a matching push is harmless and leaves the full frame as the clip.
void Renderer::PopClip() {
  if (!clips_.empty()) clips_.pop_back();
  if (clips_.empty()) {
    rasterizer_.ResetClip();
  } else {
    rasterizer_.SetClip(clips_.back());
  }
}

void Renderer::DrawQuad(const Texture& texture, TexelRect source, const Quad& corners, Color color) {
  if (texture.Width() == 1 && texture.Height() == 1) {
    // One texel is a solid colour: filled without sampling.
    const Rgba8 texel = Unpremultiply(texture.Level(0).At(0, 0));
    // The tint multiplies the plain colour, because the fill premultiplies the product again.
    // FillQuad also counts the quad, so this path returns before the count below.
    FillQuad(corners, color * Color::FromBytes(texel.r, texel.g, texel.b, texel.a));
    return;
  }
  source = WholeIfEmpty(texture, source);
  const Quad p{ToPixels(corners[0]), ToPixels(corners[1]), ToPixels(corners[2]), ToPixels(corners[3])};
  ++quads_;
  // True for mirrored quads too, but not for a quarter turn, whose bottom edge is vertical; that
  // one is drawn as a polygon.
  const bool aligned = Near(p[0].y, p[1].y) && Near(p[3].y, p[2].y) && Near(p[0].x, p[3].x) && Near(p[1].x, p[2].x);
  if (aligned) {
    // The texture's top row lies at the top-left corner; Blit mirrors reversed spans itself.
    if (deferred_) {
      pending_.Blit(CurrentClip(), texture, source, p[0].x, p[3].y, p[1].x, p[0].y, false, false, color);
    } else {
      rasterizer_.Blit(texture, source, p[0].x, p[3].y, p[1].x, p[0].y, false, false, color);
    }
    return;
  }
  Affine2D toTexel;
  if (!PixelToTexel(p, source, toTexel)) return;
  if (deferred_) {
    pending_.FillPolygon(CurrentClip(), p.data(), 4, &texture, toTexel, source, color);
  } else {
    rasterizer_.FillPolygon(p.data(), 4, &texture, toTexel, source, color);
  }
}

void Renderer::FillQuad(const Quad& corners, Color color) {
  const Quad p{ToPixels(corners[0]), ToPixels(corners[1]), ToPixels(corners[2]), ToPixels(corners[3])};
  ++quads_;
  const bool aligned = Near(p[0].y, p[1].y) && Near(p[3].y, p[2].y) && Near(p[0].x, p[3].x) && Near(p[1].x, p[2].x);
  if (aligned) {
    // FillRect draws nothing for reversed edges, so a mirrored quad has to be put in order first.
    const float x0 = std::min(p[0].x, p[1].x), y0 = std::min(p[0].y, p[3].y);
    const float x1 = std::max(p[0].x, p[1].x), y1 = std::max(p[0].y, p[3].y);
    if (deferred_) {
      pending_.FillRect(CurrentClip(), x0, y0, x1, y1, color);
    } else {
      rasterizer_.FillRect(x0, y0, x1, y1, color);
    }
    return;
  }
  if (deferred_) {
    pending_.FillPolygon(CurrentClip(), p.data(), 4, nullptr, Affine2D{}, {}, color);
  } else {
    rasterizer_.FillPolygon(p.data(), 4, nullptr, Affine2D{}, {}, color);
  }
}

// The full quad fixes how pixels map to texels, and the piece only decides which pixels are
// covered. The image therefore stays in place as the piece changes shape.
void Renderer::DrawQuadPiece(const Texture& texture, TexelRect source, const Quad& corners,
                             const std::vector<Vec2>& piece, Color color) {
  if (piece.size() < 3) return;
  source = WholeIfEmpty(texture, source);
  const Quad p{ToPixels(corners[0]), ToPixels(corners[1]), ToPixels(corners[2]), ToPixels(corners[3])};
  Affine2D toTexel;
  if (!PixelToTexel(p, source, toTexel)) return;
  std::vector<Vec2> pixels;
  pixels.reserve(piece.size());
  for (Vec2 point : piece) pixels.push_back(ToPixels(point));
  ++quads_;
  if (deferred_) {
    pending_.FillPolygon(CurrentClip(), pixels.data(), static_cast<int>(pixels.size()), &texture, toTexel, source,
                         color);
  } else {
    rasterizer_.FillPolygon(pixels.data(), static_cast<int>(pixels.size()), &texture, toTexel, source, color);
  }
}

// Builds a quad around the line by moving both ends half the width to each side. From (0, 0) to
// (10, 0) with width 2, side is (0, 1) and the quad spans y -1 to 1. A line of no length has no
// direction and is skipped before the division.
void Renderer::DrawLine(Vec2 from, Vec2 to, float width, Color color) {
  const Vec2 along = to - from;
  const float length = along.Length();
  if (length <= 0.0f || width <= 0.0f) return;
  const Vec2 side = Vec2{-along.y, along.x} * (0.5f * width / length);
  FillQuad({from - side, to - side, to + side, from + side}, color);
}

}  // namespace engine
