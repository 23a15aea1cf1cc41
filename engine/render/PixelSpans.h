#pragma once

#include <cstdint>

#include "engine/render/Color.h"

namespace engine {

// Channel factors from 0 to 256 for multiplying a premultiplied texel by a straight colour.
struct Modulation {
  std::uint32_t r = 256, g = 256, b = 256, a = 256;
  bool identity = true;

  explicit Modulation(Color color);
  std::uint32_t Apply(std::uint32_t texel) const;
};

// The inner loops of the rasterizer, over one row of opaque destination pixels. Texels are
// premultiplied 0xAARRGGBB; the destination keeps full alpha. Groups of four pixels go
// through SSE2 where the compiler offers it.
//
// Each texel, multiplied by `modulation`, is drawn over the destination.
void BlendSpan(std::uint32_t* destination, const std::uint32_t* texels, int count, const Modulation& modulation);
// The same with the texels picked from one row of a picture: texel i is row[columns[i]].
void BlendGathered(std::uint32_t* destination, const std::uint32_t* row, const int* columns, int count,
                   const Modulation& modulation);
// The same with texel i at (u + i·du, v + i·dv) in 16.16 fixed point of a picture whose
// rows are `stride` texels apart; every one of those texels must lie inside the picture.
void BlendAffine(std::uint32_t* destination, const std::uint32_t* texels, int stride, std::int32_t u, std::int32_t v,
                 std::int32_t du, std::int32_t dv, int count, const Modulation& modulation);
// One premultiplied colour drawn over `count` destination pixels.
void BlendConstant(std::uint32_t* destination, std::uint32_t pixel, int count);

}  // namespace engine
