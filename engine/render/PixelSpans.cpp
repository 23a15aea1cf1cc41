/*
 * Blends rows of premultiplied pixels over an opaque destination with integer arithmetic.
 * BlendSpan, BlendGathered and BlendConstant work in falling widths: eight pixels at a time where
 * the processor has AVX2, then four with SSE2, then one by one. BlendAffine goes from eight
 * straight to one. The index `i` passes from one loop to the next, so each starts where the wider
 * one stopped. For premultiplied input the widths give the same result, which keeps seams from
 * showing where a row changes width; a change to the arithmetic in one has to be made in the
 * others.
 */
#include "engine/render/PixelSpans.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
// Needs a compiler that knows the target attribute and the processor check used below; other
// builds use the narrower loops.
#define NINJA_HAVE_AVX2_PATH 1
#endif

namespace engine {
namespace {

// Source over destination; the destination stays opaque.
inline std::uint32_t Over(std::uint32_t destination, std::uint32_t source) {
  const std::uint32_t alpha = source >> 24;
  if (alpha == 255) return source;
  if (alpha == 0) return destination;
  // Counting from 256 instead of 255 turns the division into a shift. Alpha 128 keeps 128/256, so
  // a destination channel of 200 contributes 100.
  const std::uint32_t keep = 256 - alpha;
  // Red and blue share one multiplication. Here `keep` is at most 255, so the blue product is at
  // most 65025 and cannot spill into red; the mask then drops the fractions.
  const std::uint32_t rb = (((destination & 0x00FF00FFu) * keep) >> 8) & 0x00FF00FFu;
  const std::uint32_t g = (((destination & 0x0000FF00u) * keep) >> 8) & 0x0000FF00u;
  // The additions cannot carry between channels as long as no source channel exceeds its alpha:
  // the kept part is at most 255 - alpha.
  return (source + rb + g) | 0xFF000000u;
}

#if defined(__SSE2__)
// Four texels over four destination pixels.
inline __m128i Over4(__m128i destination, __m128i source) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i full = _mm_set1_epi16(256);
  // Widens the bytes to 16 bits to make room for the products; the low half holds pixels 0 and 1,
  // the high half 2 and 3.
  const __m128i sourceLow = _mm_unpacklo_epi8(source, zero);
  const __m128i sourceHigh = _mm_unpackhi_epi8(source, zero);
  // Each pixel's alpha in all four of its 16-bit lanes.
  __m128i alphaLow = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sourceLow, 0xFF), 0xFF);
  // Selector 0xFF repeats lane 3 of each group of four, which is where alpha lies in B, G, R, A
  // order.
  __m128i alphaHigh = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sourceHigh, 0xFF), 0xFF);
  const __m128i keepLow = _mm_sub_epi16(full, alphaLow);
  const __m128i keepHigh = _mm_sub_epi16(full, alphaHigh);
  // The largest product, 255 * 256 = 65280, still fits an unsigned 16-bit lane, so the low half of
  // the multiplication is enough; the shift has to be the logical one.
  const __m128i low = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(destination, zero), keepLow), 8);
  const __m128i high = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(destination, zero), keepHigh), 8);
  const __m128i kept = _mm_packus_epi16(low, high);
  return _mm_or_si128(_mm_adds_epu8(kept, source), _mm_set1_epi32(static_cast<int>(0xFF000000u)));
}

// Modulation::Apply for four texels. `factors` holds 16-bit lanes for two pixels and serves both
// halves; a factor of 256 leaves a channel unchanged.
inline __m128i Modulate4(__m128i texels, __m128i factors) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i low = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(texels, zero), factors), 8);
  const __m128i high = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(texels, zero), factors), 8);
  return _mm_packus_epi16(low, high);
}
#endif

}  // namespace

// The colour is straight but the texels are premultiplied, so each colour factor also includes
// alpha. Red at alpha 0.5 gives r = 128, a = 128 and g = b = 0.
Modulation::Modulation(Color color) {
  // Rounds to the nearest step, so a value just under 1, such as 0.999, also becomes 256 and can
  // count as identity.
  const auto factor = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 256.0f + 0.5f); };
  const float alpha = std::clamp(color.a, 0.0f, 1.0f);
  a = factor(alpha);
  r = factor(color.r * alpha);
  g = factor(color.g * alpha);
  b = factor(color.b * alpha);
  identity = a == 256 && r == 256 && g == 256 && b == 256;
}

// With all factors at 128, texel 0x80808080 becomes 0x40404040. Factors stay at or below 256, so
// no channel outgrows its byte when they are joined again.
std::uint32_t Modulation::Apply(std::uint32_t texel) const {
  const std::uint32_t ta = ((texel >> 24) * a) >> 8;
  const std::uint32_t tr = (((texel >> 16) & 255) * r) >> 8;
  const std::uint32_t tg = (((texel >> 8) & 255) * g) >> 8;
  const std::uint32_t tb = ((texel & 255) * b) >> 8;
  return (ta << 24) | (tr << 16) | (tg << 8) | tb;
}

namespace {

#if defined(__SSE2__)
// Four texels over four destination pixels, skipping the work when all four are clear or
// all opaque.
inline void Step4(std::uint32_t* destination, __m128i source, bool identity, __m128i factors) {
  const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i zero = _mm_setzero_si128();
  __m128i alpha = _mm_and_si128(source, alphaMask);
  // The mask has one bit per byte, so 0xFFFF means all four comparisons held. Testing before
  // modulation is enough here, since no factor can give a clear texel any alpha.
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) return;
  if (!identity) {
    source = Modulate4(source, factors);
    // Alpha must be read again, since modulation can make opaque texels translucent: 255 with a
    // factor of 128 becomes 127.
    alpha = _mm_and_si128(source, alphaMask);
  }
  auto* target = reinterpret_cast<__m128i*>(destination);
  // Four opaque pixels replace the destination without reading it. Mixed groups go through Over4,
  // which also gives the right result for their clear and opaque members.
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaMask)) == 0xFFFF) {
    _mm_storeu_si128(target, source);
    return;
  }
  _mm_storeu_si128(target, Over4(_mm_loadu_si128(target), source));
}

// The set call takes the highest lane first, so blue ends up in lane 0, matching the unpacked
// texels. The four factors appear twice because a register holds two widened pixels.
__m128i Factors(const Modulation& modulation) {
  const auto f = [](std::uint32_t v) { return static_cast<short>(v); };
  // Memory order of a pixel is B, G, R, A.
  return _mm_set_epi16(f(modulation.a), f(modulation.r), f(modulation.g), f(modulation.b), f(modulation.a),
                       f(modulation.r), f(modulation.g), f(modulation.b));
}
#endif

inline void Step1(std::uint32_t& destination, std::uint32_t texel, const Modulation& modulation) {
  // A clear premultiplied texel is zero in all channels and would leave the destination as it is.
  if (texel == 0) return;
  destination = Over(destination, modulation.identity ? texel : modulation.Apply(texel));
}

}  // namespace

#if defined(NINJA_HAVE_AVX2_PATH)
namespace {

// Eight pixels at a time, for processors with AVX2 (chosen when the program starts).
__attribute__((target("avx2"))) inline __m256i Over8(__m256i destination, __m256i source) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i full = _mm256_set1_epi16(256);
  // Unpacking works within each 128-bit half, so "low" holds pixels 0, 1, 4 and 5 and "high" the
  // others. The pack at the end works by halves too and restores the order.
  const __m256i sourceLow = _mm256_unpacklo_epi8(source, zero);
  const __m256i sourceHigh = _mm256_unpackhi_epi8(source, zero);
  const __m256i alphaLow = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(sourceLow, 0xFF), 0xFF);
  const __m256i alphaHigh = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(sourceHigh, 0xFF), 0xFF);
  const __m256i low = _mm256_srli_epi16(
      _mm256_mullo_epi16(_mm256_unpacklo_epi8(destination, zero), _mm256_sub_epi16(full, alphaLow)), 8);
  const __m256i high = _mm256_srli_epi16(
      _mm256_mullo_epi16(_mm256_unpackhi_epi8(destination, zero), _mm256_sub_epi16(full, alphaHigh)), 8);
  return _mm256_or_si256(_mm256_adds_epu8(_mm256_packus_epi16(low, high), source),
                         _mm256_set1_epi32(static_cast<int>(0xFF000000u)));
}

// The eight-pixel form of Step4, with the same shortcuts and order of tests.
__attribute__((target("avx2"))) inline void Step8(std::uint32_t* destination, __m256i source, bool identity,
                                                  __m256i factors) {
  const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256i zero = _mm256_setzero_si256();
  __m256i alpha = _mm256_and_si256(source, alphaMask);
  // Here the mask fills all 32 bits, which as a signed int would be -1; hence the cast before
  // comparing.
  if (static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, zero))) == 0xFFFFFFFFu) return;
  if (!identity) {
    const __m256i low = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(source, zero), factors), 8);
    const __m256i high = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(source, zero), factors), 8);
    source = _mm256_packus_epi16(low, high);
    alpha = _mm256_and_si256(source, alphaMask);
  }
  auto* target = reinterpret_cast<__m256i*>(destination);
  if (static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, alphaMask))) == 0xFFFFFFFFu) {
    _mm256_storeu_si256(target, source);
    return;
  }
  _mm256_storeu_si256(target, Over8(_mm256_loadu_si256(target), source));
}

// Four copies of the factors, one for each widened pixel in a 256-bit register.
__attribute__((target("avx2"))) __m256i Factors8(const Modulation& m) {
  const auto f = [](std::uint32_t v) { return static_cast<short>(v); };
  return _mm256_set_epi16(f(m.a), f(m.r), f(m.g), f(m.b), f(m.a), f(m.r), f(m.g), f(m.b), f(m.a), f(m.r), f(m.g),
                          f(m.b), f(m.a), f(m.r), f(m.g), f(m.b));
}

// Returns how many pixels were drawn, a multiple of eight, and leaves the rest to the caller: of
// 23 it draws 16. Must be called only when HAS_AVX2 is true, like the other functions with this
// target.
__attribute__((target("avx2"))) int BlendSpan8(std::uint32_t* destination, const std::uint32_t* texels, int count,
                                               const Modulation& modulation) {
  const __m256i factors = Factors8(modulation);
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    Step8(destination + i, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(texels + i)), modulation.identity,
          factors);
  }
  return i;
}

// Columns may repeat or skip, as when a picture is enlarged or shrunk; each must be a valid index
// into `row`.
__attribute__((target("avx2"))) int BlendGathered8(std::uint32_t* destination, const std::uint32_t* row,
                                                   const int* columns, int count, const Modulation& modulation) {
  const __m256i factors = Factors8(modulation);
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    // Eight plain loads: hardware gathers are slow on many processors.
    const int* at = columns + i;
    const __m256i source =
        _mm256_setr_epi32(static_cast<int>(row[at[0]]), static_cast<int>(row[at[1]]), static_cast<int>(row[at[2]]),
                          static_cast<int>(row[at[3]]), static_cast<int>(row[at[4]]), static_cast<int>(row[at[5]]),
                          static_cast<int>(row[at[6]]), static_cast<int>(row[at[7]]));
    Step8(destination + i, source, modulation.identity, factors);
  }
  return i;
}

__attribute__((target("avx2"))) int BlendConstant8(std::uint32_t* destination, std::uint32_t pixel, int count) {
  const __m256i zero = _mm256_setzero_si256();
  // The alpha byte is left out because `opaque` sets it at the end; the colour bytes are already
  // premultiplied.
  const __m256i source = _mm256_set1_epi32(static_cast<int>(pixel & 0x00FFFFFFu));
  const __m256i keep = _mm256_set1_epi16(static_cast<short>(256 - (pixel >> 24)));
  const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    auto* target = reinterpret_cast<__m256i*>(destination + i);
    const __m256i under = _mm256_loadu_si256(target);
    const __m256i low = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(under, zero), keep), 8);
    const __m256i high = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(under, zero), keep), 8);
    _mm256_storeu_si256(target, _mm256_or_si256(_mm256_adds_epu8(_mm256_packus_epi16(low, high), source), opaque));
  }
  return i;
}

// Steps its own copies of `u` and `v`, so the caller has to move its copies forward by the
// returned count.
__attribute__((target("avx2"))) int BlendAffine8(std::uint32_t* destination, const std::uint32_t* texels, int stride,
                                                 std::int32_t u, std::int32_t v, std::int32_t du, std::int32_t dv,
                                                 int count, const Modulation& modulation) {
  const __m256i factors = Factors8(modulation);
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    int index[8];
    // The upper 16 bits are the whole texel. With u at 1.5 (0x18000), v at 2.0 and a stride of 64,
    // the index is 2 * 64 + 1 = 129.
    for (int k = 0; k < 8; ++k, u += du, v += dv) index[k] = (v >> 16) * stride + (u >> 16);
    const __m256i source = _mm256_setr_epi32(static_cast<int>(texels[index[0]]), static_cast<int>(texels[index[1]]),
                                             static_cast<int>(texels[index[2]]), static_cast<int>(texels[index[3]]),
                                             static_cast<int>(texels[index[4]]), static_cast<int>(texels[index[5]]),
                                             static_cast<int>(texels[index[6]]), static_cast<int>(texels[index[7]]));
    Step8(destination + i, source, modulation.identity, factors);
  }
  return i;
}

// Set during static initialization. Before that it reads as false, so an earlier call would take
// the narrower loops.
const bool HAS_AVX2 = __builtin_cpu_supports("avx2");

}  // namespace
#endif

// With 23 pixels and AVX2, the first loop draws 16, the SSE2 loop 4 and the last one 3.
void BlendSpan(std::uint32_t* destination, const std::uint32_t* texels, int count, const Modulation& modulation) {
  int i = 0;
#if defined(NINJA_HAVE_AVX2_PATH)
  if (HAS_AVX2) i = BlendSpan8(destination, texels, count, modulation);
#endif
#if defined(__SSE2__)
  const __m128i factors = Factors(modulation);
  for (; i + 4 <= count; i += 4) {
    Step4(destination + i, _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + i)), modulation.identity, factors);
  }
#endif
  for (; i < count; ++i) Step1(destination[i], texels[i], modulation);
}

void BlendGathered(std::uint32_t* destination, const std::uint32_t* row, const int* columns, int count,
                   const Modulation& modulation) {
  int i = 0;
#if defined(NINJA_HAVE_AVX2_PATH)
  if (HAS_AVX2) i = BlendGathered8(destination, row, columns, count, modulation);
#endif
#if defined(__SSE2__)
  const __m128i factors = Factors(modulation);
  for (; i + 4 <= count; i += 4) {
    // This call takes the highest lane first, so the columns are listed backwards to put texel `i`
    // under destination pixel `i`.
    const __m128i source = _mm_set_epi32(static_cast<int>(row[columns[i + 3]]), static_cast<int>(row[columns[i + 2]]),
                                         static_cast<int>(row[columns[i + 1]]), static_cast<int>(row[columns[i]]));
    Step4(destination + i, source, modulation.identity, factors);
  }
#endif
  for (; i < count; ++i) Step1(destination[i], row[columns[i]], modulation);
}

void BlendAffine(std::uint32_t* destination, const std::uint32_t* texels, int stride, std::int32_t u, std::int32_t v,
                 std::int32_t du, std::int32_t dv, int count, const Modulation& modulation) {
  int i = 0;
#if defined(NINJA_HAVE_AVX2_PATH)
  if (HAS_AVX2) i = BlendAffine8(destination, texels, stride, u, v, du, dv, count, modulation);
#endif
  // Catches up with the pixels already drawn: after 16 at a `du` of 0x8000, `u` moves on by 8
  // texels. With no wide loop `i` is 0 and nothing changes.
  u += du * i;
  v += dv * i;
  for (; i < count; ++i, u += du, v += dv) Step1(destination[i], texels[(v >> 16) * stride + (u >> 16)], modulation);
}

// The two extreme alphas are settled first: an opaque colour is a plain fill, and a clear one
// leaves the row untouched.
void BlendConstant(std::uint32_t* destination, std::uint32_t pixel, int count) {
  const std::uint32_t alpha = pixel >> 24;
  if (alpha == 255) {
    std::fill(destination, destination + count, pixel);
    return;
  }
  if (alpha == 0) return;
  int i = 0;
#if defined(NINJA_HAVE_AVX2_PATH)
  if (HAS_AVX2) i = BlendConstant8(destination, pixel, count);
#endif
#if defined(__SSE2__)
  // The colour and what is kept of the destination are the same for every pixel.
  const __m128i zero = _mm_setzero_si128();
  // Keeps just the three colour bytes, as the final OR with `opaque` supplies the alpha.
  const __m128i source = _mm_set1_epi32(static_cast<int>(pixel | 0xFF000000u) & static_cast<int>(0x00FFFFFFu));
  // For alpha 64 this is 192, so a destination channel of 200 keeps 150 before the colour is
  // added.
  const __m128i keep = _mm_set1_epi16(static_cast<short>(256 - alpha));
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  for (; i + 4 <= count; i += 4) {
    auto* target = reinterpret_cast<__m128i*>(destination + i);
    const __m128i under = _mm_loadu_si128(target);
    const __m128i low = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(under, zero), keep), 8);
    const __m128i high = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(under, zero), keep), 8);
    _mm_storeu_si128(target, _mm_or_si128(_mm_adds_epu8(_mm_packus_epi16(low, high), source), opaque));
  }
#endif
  // Over computes the same sum for the pixels that do not fill a group.
  for (; i < count; ++i) destination[i] = Over(destination[i], pixel);
}

}  // namespace engine
