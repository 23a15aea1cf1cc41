#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct SDL_Surface;

namespace engine {

// A block of pixels in memory, rows from the top, each pixel 0xAARRGGBB with premultiplied
// colour channels (the form the rasterizer blends fastest).
class Bitmap {
 public:
  Bitmap() = default;
  Bitmap(int width, int height, std::uint32_t fill = 0);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }
  std::uint32_t* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_); }
  const std::uint32_t* Row(int y) const {
    return pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
  }
  std::uint32_t At(int x, int y) const { return Row(y)[x]; }
  std::uint32_t* Data() { return pixels_.data(); }
  const std::uint32_t* Data() const { return pixels_.data(); }
  void Fill(std::uint32_t pixel);

  // True when every pixel has full alpha.
  bool IsOpaque() const;
  // Half the size (rounded up), each pixel the average of the 2 x 2 block it covers.
  Bitmap HalfSize() const;

  // Any surface SDL can convert; straight alpha is premultiplied on the way in.
  static std::optional<Bitmap> FromSurface(SDL_Surface* surface, std::string* error);
  // PNG (or any format SDL_image reads). nullopt, with `error` naming the file, when it cannot.
  static std::optional<Bitmap> Load(const std::filesystem::path& file, std::string* error);
  // Writes a PNG with straight alpha; false, with `error` set, when the file cannot be written.
  bool SavePng(const std::filesystem::path& file, std::string* error) const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> pixels_;
};

// Splits a premultiplied pixel back into straight 8-bit channels.
struct Rgba8 {
  int r = 0, g = 0, b = 0, a = 0;
};
Rgba8 Unpremultiply(std::uint32_t pixel);

}  // namespace engine
