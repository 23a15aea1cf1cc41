#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Vector.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Color.h"
#include "engine/render/DrawList.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/TextureCache.h"

namespace engine {

// Corners of a drawn quad in screen pixels (origin at the bottom-left, as the engine's
// screen points are), in the order of the source's bottom-left, bottom-right, top-right and
// top-left corners.
using Quad = std::array<Vec2, 4>;

// A rectangle in screen pixels, origin at the bottom-left.
struct ScreenRect {
  float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
};

// The frame being drawn: an opaque picture the size of the screen, filled by the software
// rasterizer and handed to the window (or saved) when the frame is done. Everything is given
// in the engine's screen pixels; quads that line up with the pixel grid take the fast path.
// A frame begun as deferred keeps its draws and carries them out band by band when it ends
// (or when its pixels are read), on SetThreads threads; otherwise each draw happens at once.
class Renderer {
 public:
  Renderer(int width, int height);
  ~Renderer();

  int Width() const { return frame_.Width(); }
  int Height() const { return frame_.Height(); }
  // A new size (a resized window); the picture is cleared.
  void Resize(int width, int height);

  // `deferred`: the textures drawn must live until EndFrame (the render module's frames).
  void BeginFrame(Color clear, bool deferred = false);
  void EndFrame();
  // Threads that draw a deferred frame's bands (1: the calling thread only).
  void SetThreads(int threads);
  int Threads() const { return threads_; }

  // `source` in texels of the texture's full-size level; whole texture when w or h is 0.
  void DrawQuad(const Texture& texture, TexelRect source, const Quad& corners, Color color);
  void FillQuad(const Quad& corners, Color color);
  // Only the part of the textured quad inside the convex `piece` (screen pixels): the
  // pieces of a radial fill.
  void DrawQuadPiece(const Texture& texture, TexelRect source, const Quad& corners, const std::vector<Vec2>& piece,
                     Color color);
  void DrawLine(Vec2 from, Vec2 to, float width, Color color);

  // Clipping nests: each rectangle is intersected with the one outside it.
  void PushClip(const ScreenRect& rect);
  void PopClip();

  TextureCache& Textures() { return textures_; }
  // Reading the picture finishes the draws still pending.
  const Bitmap& Frame() const {
    Finish();
    return frame_;
  }
  // The pixel at column x and row y counted from the top (as an image viewer shows it).
  Rgba8 PixelAt(int x, int yFromTop) const { return Unpremultiply(Frame().At(x, yFromTop)); }
  bool SavePng(const std::filesystem::path& file, std::string* error) const { return Frame().SavePng(file, error); }

  struct Counters {
    std::int64_t quads = 0;
    std::int64_t pixels = 0;
  };
  Counters FrameCounters() const {
    Finish();
    return {quads_, rasterizer_.PixelsWritten() + deferredPixels_};
  }

 private:
  Vec2 ToPixels(Vec2 screen) const { return {screen.x, static_cast<float>(Height()) - screen.y}; }
  PixelRect ToPixelRect(const ScreenRect& rect) const;

  PixelRect CurrentClip() const { return clips_.empty() ? PixelRect{0, 0, Width(), Height()} : clips_.back(); }
  // Carries out the pending draws. The picture and the list change, but what the renderer
  // shows does not: the draws were already asked for.
  void Finish() const;

  mutable Bitmap frame_;
  Rasterizer rasterizer_{frame_};
  TextureCache textures_;
  std::vector<PixelRect> clips_;
  std::int64_t quads_ = 0;
  bool deferred_ = false;
  mutable DrawList pending_;
  mutable std::int64_t deferredPixels_ = 0;
  int threads_ = 1;
  std::unique_ptr<BandWorkers> workers_;
};

}  // namespace engine
