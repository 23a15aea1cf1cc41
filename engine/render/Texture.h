#pragma once

#include <memory>
#include <vector>

#include "engine/render/Bitmap.h"

namespace engine {

// An image ready to draw: the full-size bitmap and its halvings (level 1 is half the size,
// and so on down to one pixel), so a picture drawn small is sampled from a level close to
// its drawn size instead of skipping pixels of the large one.
class Texture {
 public:
  // `withLevels` false keeps only the full size (pictures always drawn at their own size,
  // such as rendered text).
  explicit Texture(Bitmap image, bool withLevels = true);

  int Width() const { return levels_.front().Width(); }
  int Height() const { return levels_.front().Height(); }
  bool Opaque() const { return opaque_; }
  std::size_t LevelCount() const { return levels_.size(); }
  const Bitmap& Level(std::size_t index) const { return levels_[std::min(index, levels_.size() - 1)]; }
  // The smallest level that still has at least `texelsPerPixel` <= 1 texel per drawn pixel,
  // given how many full-size texels one drawn pixel covers.
  std::size_t LevelFor(float texelsPerPixel) const;

  // A 1 x 1 white texture (solid fills go through the same paths as images).
  static std::shared_ptr<const Texture> White();
  // A white disc with a soft edge, 64 pixels across (particles).
  static std::shared_ptr<const Texture> SoftCircle();

 private:
  std::vector<Bitmap> levels_;
  bool opaque_ = false;
};

}  // namespace engine
