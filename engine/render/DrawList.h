#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/base/Vector.h"
#include "engine/core/Transform.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Rasterizer.h"

namespace engine {

// The draws of one frame, kept until the frame is finished and then carried out band by
// band: each band of rows gets every draw that touches it, in order, clipped to the band.
// A band fits in the processor's cache, so the many layers drawn over one pixel cost little
// memory traffic, and bands may be drawn by several threads at once (the picture comes out
// the same). Textures a draw names must live until Execute has run.
class DrawList {
 public:
  static constexpr int BAND_ROWS = 64;  // pixels

  void Clear();
  bool Empty() const { return commands_.empty(); }
  std::size_t Size() const { return commands_.size(); }

  void FillRect(const PixelRect& clip, float x0, float y0, float x1, float y1, Color color);
  void Blit(const PixelRect& clip, const Texture& texture, const TexelRect& source, float x0, float y0, float x1,
            float y1, bool flipX, bool flipY, Color color);
  void FillPolygon(const PixelRect& clip, const Vec2* points, int count, const Texture* texture,
                   const Affine2D& pixelToTexel, const TexelRect& clamp, Color color);

  // Carries out every draw into `target`, on the workers' threads when given, and empties
  // the list; returns the pixels written.
  std::int64_t Execute(Bitmap& target, class BandWorkers* workers);

 private:
  enum class Kind : std::uint8_t { Rect, Blit, Polygon };
  struct Command {
    Kind kind = Kind::Rect;
    bool flipX = false, flipY = false;
    PixelRect clip;
    PixelRect bounds;  // the pixels it may touch
    Color color;
    const Texture* texture = nullptr;
    TexelRect source;  // a blit's source, a polygon's clamp
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Affine2D toTexel;
    std::uint32_t firstPoint = 0, pointCount = 0;
  };
  // True when the draw paints every pixel of `rows` opaquely.
  static bool Covers(const Command& command, const PixelRect& rows);
  std::int64_t DrawBand(Bitmap& target, int band) const;

  std::vector<Command> commands_;
  std::vector<Vec2> points_;
};

// Threads that draw bands for the renderer; they wait between frames.
class BandWorkers {
 public:
  explicit BandWorkers(int threads);
  ~BandWorkers();
  BandWorkers(const BandWorkers&) = delete;
  BandWorkers& operator=(const BandWorkers&) = delete;

  int Threads() const { return static_cast<int>(workers_.size()) + 1; }
  // Runs `work(band)` for bands 0 .. count-1, this thread included; returns when all are done.
  void Run(int count, const std::function<void(int)>& work);

 private:
  void Loop();

  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  const std::function<void(int)>* work_ = nullptr;
  int count_ = 0;
  int next_ = 0;
  int finished_ = 0;
  std::uint64_t generation_ = 0;
  bool stopping_ = false;
};

}  // namespace engine
