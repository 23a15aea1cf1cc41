/*
 * Records a frame's draws as commands and replays them in horizontal bands, on one thread or
 * several. The recording calls drop draws that miss their clip; Execute then has DrawBand replay
 * the list for each band, in recorded order, and empties it. BandWorkers hands out band numbers
 * under one mutex and draws outside it, with the calling thread taking bands too.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The pixels whose centres lie in [x0, x1) x [y0, y1), as the rasterizer fills them.
PixelRect Centres(float x0, float y0, float x1, float y1) {
  // Pixel i has its centre at i + 0.5, so an edge at 2.5 gives 2 and an edge at 2.6 gives 3. Using
  // the same rule for both ends leaves the end pixel out.
  const auto first = [](float edge) { return static_cast<int>(std::ceil(edge - 0.5f)); };
  return {first(std::min(x0, x1)), first(std::min(y0, y1)), first(std::max(x0, x1)), first(std::max(y0, y1))};
}

bool Contains(const PixelRect& outer, const PixelRect& inner) {
  return outer.x0 <= inner.x0 && outer.y0 <= inner.y0 && outer.x1 >= inner.x1 && outer.y1 >= inner.y1;
}

// Deliberately generous, since the result only serves to skip draws: 1.2 to 3.5 gives 1 to 5. Too
// large costs a little time, too small would lose pixels. The corners may come in either order.
PixelRect Covering(float x0, float y0, float x1, float y1) {
  return {static_cast<int>(std::floor(std::min(x0, x1))), static_cast<int>(std::floor(std::min(y0, y1))),
          static_cast<int>(std::ceil(std::max(x0, x1))) + 1, static_cast<int>(std::ceil(std::max(y0, y1))) + 1};
}

}  // namespace

void DrawList::Clear() {
  commands_.clear();
  points_.clear();
}

void DrawList::FillRect(const PixelRect& clip, float x0, float y0, float x1, float y1, Color color) {
  Command command;
  command.kind = Kind::Rect;
  command.clip = clip;
  command.bounds = Covering(x0, y0, x1, y1).Intersect(clip);
  if (command.bounds.Empty()) return;
  command.color = color;
  command.x0 = x0;
  command.y0 = y0;
  command.x1 = x1;
  command.y1 = y1;
  commands_.push_back(command);
}

void DrawList::Blit(const PixelRect& clip, const Texture& texture, const TexelRect& source, float x0, float y0,
                    float x1, float y1, bool flipX, bool flipY, Color color) {
  Command command;
  command.kind = Kind::Blit;
  command.clip = clip;
  command.bounds = Covering(x0, y0, x1, y1).Intersect(clip);
  if (command.bounds.Empty()) return;
  command.texture = &texture;
  command.source = source;
  command.color = color;
  command.x0 = x0;
  command.y0 = y0;
  command.x1 = x1;
  command.y1 = y1;
  command.flipX = flipX;
  command.flipY = flipY;
  commands_.push_back(command);
}

void DrawList::FillPolygon(const PixelRect& clip, const Vec2* points, int count, const Texture* texture,
                           const Affine2D& pixelToTexel, const TexelRect& clamp, Color color) {
  // Also guards the read of points[0] below.
  if (count < 3) return;
  Command command;
  command.kind = Kind::Polygon;
  float left = points[0].x, right = points[0].x, top = points[0].y, bottom = points[0].y;
  for (int i = 1; i < count; ++i) {
    left = std::min(left, points[i].x);
    right = std::max(right, points[i].x);
    top = std::min(top, points[i].y);
    bottom = std::max(bottom, points[i].y);
  }
  command.clip = clip;
  command.bounds = Covering(left, top, right, bottom).Intersect(clip);
  if (command.bounds.Empty()) return;
  command.texture = texture;
  command.toTexel = pixelToTexel;
  command.source = clamp;
  command.color = color;
  // An index rather than a pointer, because points_ may reallocate as later polygons are added.
  command.firstPoint = static_cast<std::uint32_t>(points_.size());
  command.pointCount = static_cast<std::uint32_t>(count);
  points_.insert(points_.end(), points, points + count);
  commands_.push_back(command);
}

// Must never say true wrongly, as DrawBand then skips everything recorded earlier; a needless
// false only costs time. That is why polygons are refused without a closer look.
bool DrawList::Covers(const Command& command, const PixelRect& rows) {
  if (command.color.a < 1.0f) return false;
  if (command.kind == Kind::Polygon) return false;
  if (command.kind == Kind::Blit) {
    const bool plain = command.color.r >= 1.0f && command.color.g >= 1.0f && command.color.b >= 1.0f;
    if (!plain || command.texture == nullptr || !command.texture->Opaque()) return false;
  }
  // Uses the exact pixel centres, not `bounds`, whose padding would claim pixels the draw leaves
  // unpainted.
  return Contains(Centres(command.x0, command.y0, command.x1, command.y1).Intersect(command.clip), rows);
}

// Only reads the shared list and clips its writes to its own rows, which lets bands run at the
// same time. The last band may be short: at height 100, band 1 holds rows 64 to 99.
std::int64_t DrawList::DrawBand(Bitmap& target, int band) const {
  const PixelRect rows{0, band * BAND_ROWS, target.Width(), std::min(target.Height(), (band + 1) * BAND_ROWS)};
  // Whatever lies under the last opaque draw that covers the whole band is never seen.
  std::size_t first = 0;
  // Searches from the newest draw back. If none covers the band, `first` stays 0 and the whole
  // list is replayed.
  for (std::size_t i = commands_.size(); i-- > 0;) {
    if (Covers(commands_[i], rows)) {
      first = i;
      break;
    }
  }
  Rasterizer rasterizer(target);
  for (std::size_t i = first; i < commands_.size(); ++i) {
    const Command& command = commands_[i];
    if (command.bounds.Intersect(rows).Empty()) continue;
    rasterizer.SetClip(command.clip.Intersect(rows));
    switch (command.kind) {
      case Kind::Rect:
        rasterizer.FillRect(command.x0, command.y0, command.x1, command.y1, command.color);
        break;
      case Kind::Blit:
        rasterizer.Blit(*command.texture, command.source, command.x0, command.y0, command.x1, command.y1, command.flipX,
                        command.flipY, command.color);
        break;
      case Kind::Polygon:
        rasterizer.FillPolygon(points_.data() + command.firstPoint, static_cast<int>(command.pointCount),
                               command.texture, command.toTexel, command.source, command.color);
        break;
    }
  }
  return rasterizer.PixelsWritten();
}

std::int64_t DrawList::Execute(Bitmap& target, BandWorkers* workers) {
  // Rounds up so a partial band counts: 100 rows make 2 bands.
  const int bands = (target.Height() + BAND_ROWS - 1) / BAND_ROWS;
  std::int64_t pixels = 0;
  if (workers == nullptr || workers->Threads() <= 1) {
    for (int band = 0; band < bands; ++band) pixels += DrawBand(target, band);
  } else {
    // Each band has its own slot, so threads need no lock to store their counts; they are summed
    // once Run has returned.
    std::vector<std::int64_t> written(static_cast<std::size_t>(bands), 0);
    const std::function<void(int)> work = [&](int band) {
      written[static_cast<std::size_t>(band)] = DrawBand(target, band);
    };
    workers->Run(bands, work);
    for (std::int64_t count : written) pixels += count;
  }
  Clear();
  return pixels;
}

// Starts at 1 because the thread calling Run is one of the `threads`: 4 starts three workers, 1
// starts none.
BandWorkers::BandWorkers(int threads) {
  for (int i = 1; i < threads; ++i) workers_.emplace_back([this] { Loop(); });
}

BandWorkers::~BandWorkers() {
  {
    // The flag is set under the mutex so that a worker between testing it and falling asleep
    // cannot miss the wake-up.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void BandWorkers::Loop() {
  std::uint64_t seen = 0;
  for (;;) {
    std::unique_lock lock(mutex_);
    // Comparing generations keeps a worker from re-entering a batch it has already seen. One that
    // wakes late finds no bands left and goes back to waiting.
    wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
    if (stopping_) return;
    seen = generation_;
    while (next_ < count_) {
      const int band = next_++;
      // Unlocked while drawing so others can take bands. `work_` stays valid meanwhile, since Run
      // cannot return until this band is counted in finished_.
      lock.unlock();
      (*work_)(band);
      lock.lock();
      ++finished_;
    }
    if (finished_ == count_) done_.notify_all();
  }
}

// Calls must not overlap, as there is one set of batch counters. They are reset together with the
// generation under the lock, so a worker sees a complete batch.
void BandWorkers::Run(int count, const std::function<void(int)>& work) {
  std::unique_lock lock(mutex_);
  work_ = &work;
  count_ = count;
  next_ = 0;
  finished_ = 0;
  ++generation_;
  wake_.notify_all();
  while (next_ < count_) {
    const int band = next_++;
    lock.unlock();
    work(band);
    lock.lock();
    ++finished_;
  }
  // Bands may be taken but still in progress on workers. Waiting for them keeps the borrowed
  // `work` alive until its last use.
  done_.wait(lock, [&] { return finished_ == count_; });
  work_ = nullptr;
}

}  // namespace engine
