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
  const Affine2D unitToPixel{across.x, across.y, up.x, up.y, pixels[0].x, pixels[0].y};
  if (std::fabs(unitToPixel.Determinant()) < 1e-6f) return false;
  // Texture rows run downwards, so the bottom edge of the quad is the last row of `source`.
  const Affine2D unitToTexel{source.w, 0.0f, 0.0f, -source.h, source.x, source.y + source.h};
  out = unitToTexel * unitToPixel.Inverse();
  return true;
}

}  // namespace

Renderer::Renderer(int width, int height) : frame_(std::max(width, 1), std::max(height, 1), 0xFF000000u) {}

void Renderer::Resize(int width, int height) {
  if (width == Width() && height == Height()) return;
  frame_ = Bitmap(std::max(width, 1), std::max(height, 1), 0xFF000000u);
  clips_.clear();
  rasterizer_.ResetClip();
}

void Renderer::BeginFrame(Color clear) {
  clips_.clear();
  rasterizer_.ResetClip();
  rasterizer_.ResetCounters();
  quads_ = 0;
  rasterizer_.Clear(clear);
}

PixelRect Renderer::ToPixelRect(const ScreenRect& rect) const {
  const float top = static_cast<float>(Height()) - (rect.y + rect.h);
  return {static_cast<int>(std::lround(rect.x)), static_cast<int>(std::lround(top)),
          static_cast<int>(std::lround(rect.x + rect.w)), static_cast<int>(std::lround(top + rect.h))};
}

void Renderer::PushClip(const ScreenRect& rect) {
  const PixelRect outer = clips_.empty() ? PixelRect{0, 0, Width(), Height()} : clips_.back();
  clips_.push_back(ToPixelRect(rect).Intersect(outer));
  rasterizer_.SetClip(clips_.back());
}

void Renderer::PopClip() {
  if (!clips_.empty()) clips_.pop_back();
  if (clips_.empty()) {
    rasterizer_.ResetClip();
  } else {
    rasterizer_.SetClip(clips_.back());
  }
}

void Renderer::DrawQuad(const Texture& texture, TexelRect source, const Quad& corners, Color color) {
  source = WholeIfEmpty(texture, source);
  const Quad p{ToPixels(corners[0]), ToPixels(corners[1]), ToPixels(corners[2]), ToPixels(corners[3])};
  ++quads_;
  const bool aligned = Near(p[0].y, p[1].y) && Near(p[3].y, p[2].y) && Near(p[0].x, p[3].x) && Near(p[1].x, p[2].x);
  if (aligned) {
    // The texture's top row lies at the top-left corner; Blit mirrors reversed spans itself.
    rasterizer_.Blit(texture, source, p[0].x, p[3].y, p[1].x, p[0].y, false, false, color);
    return;
  }
  Affine2D toTexel;
  if (!PixelToTexel(p, source, toTexel)) return;
  rasterizer_.FillPolygon(p.data(), 4, &texture, toTexel, source, color);
}

void Renderer::FillQuad(const Quad& corners, Color color) {
  const Quad p{ToPixels(corners[0]), ToPixels(corners[1]), ToPixels(corners[2]), ToPixels(corners[3])};
  ++quads_;
  const bool aligned = Near(p[0].y, p[1].y) && Near(p[3].y, p[2].y) && Near(p[0].x, p[3].x) && Near(p[1].x, p[2].x);
  if (aligned) {
    rasterizer_.FillRect(std::min(p[0].x, p[1].x), std::min(p[0].y, p[3].y), std::max(p[0].x, p[1].x),
                         std::max(p[0].y, p[3].y), color);
    return;
  }
  rasterizer_.FillPolygon(p.data(), 4, nullptr, Affine2D{}, {}, color);
}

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
  rasterizer_.FillPolygon(pixels.data(), static_cast<int>(pixels.size()), &texture, toTexel, source, color);
}

void Renderer::DrawLine(Vec2 from, Vec2 to, float width, Color color) {
  const Vec2 along = to - from;
  const float length = along.Length();
  if (length <= 0.0f || width <= 0.0f) return;
  const Vec2 side = Vec2{-along.y, along.x} * (0.5f * width / length);
  FillQuad({from - side, to - side, to + side, from + side}, color);
}

}  // namespace engine
