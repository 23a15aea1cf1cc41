/*
 * Keeps images as 32-bit pixels, alpha in the top byte, then red, green and blue, with colour
 * premultiplied by alpha. Loading decodes a file through SDL_image, converts it to one format and
 * premultiplies each pixel; saving reverses that, because PNG stores straight alpha. Failures come
 * back as an empty optional or false, with a message if the caller passed somewhere to put it.
 */
#include "engine/render/Bitmap.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <memory>

namespace engine {
namespace {

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Adding 127 rounds to the nearest value: channel 200 at alpha 128 gives 25727 / 255 = 100. The
// two early returns give what the formula would, without the work.
std::uint32_t Premultiply(std::uint32_t argb) {
  const std::uint32_t a = argb >> 24;
  if (a == 255) return argb;
  if (a == 0) return 0;
  const auto scale = [a](std::uint32_t c) { return (c * a + 127) / 255; };
  return (a << 24) | (scale((argb >> 16) & 255) << 16) | (scale((argb >> 8) & 255) << 8) | scale(argb & 255);
}

}  // namespace

// Negative sizes become 0, giving an empty bitmap. The pixel count uses the clamped members, so
// they must be initialised before pixels_, and it is multiplied as size_t to avoid int overflow.
Bitmap::Bitmap(int width, int height, std::uint32_t fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill) {}

void Bitmap::Fill(std::uint32_t pixel) { std::fill(pixels_.begin(), pixels_.end(), pixel); }

// An empty bitmap counts as opaque, as all_of is true for no elements.
bool Bitmap::IsOpaque() const {
  return std::all_of(pixels_.begin(), pixels_.end(), [](std::uint32_t p) { return (p >> 24) == 255; });
}

// Averages 2x2 blocks, rounding odd sizes up: width 5 gives 3, and the last column reads source
// column 4 twice because of the clamp. Premultiplied input keeps transparent pixels from tinting
// their neighbours.
Bitmap Bitmap::HalfSize() const {
  Bitmap half((width_ + 1) / 2, (height_ + 1) / 2);
  for (int y = 0; y < half.height_; ++y) {
    const int y0 = std::min(y * 2, height_ - 1);
    const int y1 = std::min(y * 2 + 1, height_ - 1);
    for (int x = 0; x < half.width_; ++x) {
      const int x0 = std::min(x * 2, width_ - 1);
      const int x1 = std::min(x * 2 + 1, width_ - 1);
      const std::uint32_t p[4] = {At(x0, y0), At(x1, y0), At(x0, y1), At(x1, y1)};
      std::uint32_t out = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        // Starting at 2 rounds the division by 4: 10, 10, 11, 11 sum to 44 and give 11. Four times
        // 255 still gives 255, so no channel spills into the next.
        std::uint32_t sum = 2;
        for (std::uint32_t pixel : p) sum += (pixel >> shift) & 255;
        out |= (sum / 4) << shift;
      }
      half.Row(y)[x] = out;
    }
  }
  return half;
}

// The caller keeps ownership of the surface; only the converted copy is freed here.
std::optional<Bitmap> Bitmap::FromSurface(SDL_Surface* surface, std::string* error) {
  if (surface == nullptr) {
    if (error != nullptr) *error = "no image";
    return std::nullopt;
  }
  SurfacePtr converted(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
  if (!converted) {
    if (error != nullptr) *error = std::string("cannot convert the image: ") + SDL_GetError();
    return std::nullopt;
  }
  Bitmap bitmap(converted->w, converted->h);
  SDL_LockSurface(converted.get());
  for (int y = 0; y < converted->h; ++y) {
    // Rows are found by pitch, which is in bytes and may include padding beyond the width.
    const auto* source = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(converted->pixels) +
                                                                static_cast<std::ptrdiff_t>(y) * converted->pitch);
    std::uint32_t* target = bitmap.Row(y);
    for (int x = 0; x < converted->w; ++x) target[x] = Premultiply(source[x]);
  }
  SDL_UnlockSurface(converted.get());
  return bitmap;
}

std::optional<Bitmap> Bitmap::Load(const std::filesystem::path& file, std::string* error) {
  SurfacePtr surface(IMG_Load(file.string().c_str()));
  if (!surface) {
    if (error != nullptr) *error = file.string() + ": " + IMG_GetError();
    return std::nullopt;
  }
  // Collected locally so the file name can be put in front, even though FromSurface knows no path.
  std::string reason;
  auto bitmap = FromSurface(surface.get(), &reason);
  if (!bitmap && error != nullptr) *error = file.string() + ": " + reason;
  return bitmap;
}

// Alpha 0 yields black rather than dividing by zero, and the cap handles colour greater than
// alpha. Rounding loses a little: 200 at alpha 128 was stored as 100 and returns as 25564 / 128 =
// 199.
Rgba8 Unpremultiply(std::uint32_t pixel) {
  const int a = static_cast<int>(pixel >> 24);
  const auto channel = [&](int shift) {
    const int c = static_cast<int>((pixel >> shift) & 255);
    return a == 0 ? 0 : std::min(255, (c * 255 + a / 2) / a);
  };
  return {channel(16), channel(8), channel(0), a};
}

bool Bitmap::SavePng(const std::filesystem::path& file, std::string* error) const {
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!surface) {
    if (error != nullptr) *error = std::string("cannot make an image: ") + SDL_GetError();
    return false;
  }
  SDL_LockSurface(surface.get());
  for (int y = 0; y < height_; ++y) {
    auto* target = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                    static_cast<std::ptrdiff_t>(y) * surface->pitch);
    const std::uint32_t* source = Row(y);
    for (int x = 0; x < width_; ++x) {
      const Rgba8 c = Unpremultiply(source[x]);
      target[x] = (static_cast<std::uint32_t>(c.a) << 24) | (static_cast<std::uint32_t>(c.r) << 16) |
                  (static_cast<std::uint32_t>(c.g) << 8) | static_cast<std::uint32_t>(c.b);
    }
  }
  SDL_UnlockSurface(surface.get());
  // A failure to create the folder isn't reported here; the save below then fails and supplies the
  // message.
  std::error_code ignored;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
  if (IMG_SavePNG(surface.get(), file.string().c_str()) != 0) {
    if (error != nullptr) *error = file.string() + ": " + IMG_GetError();
    return false;
  }
  return true;
}

}  // namespace engine
