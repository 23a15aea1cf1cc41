#pragma once

#include <memory>
#include <string>

#include "engine/render/Bitmap.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

struct WindowOptions {
  int width = 540;    // pixels; portrait like the phone
  int height = 1110;  // pixels
  bool fullscreen = false;
  bool resizable = true;
  std::string title;  // the title bar's text; none unless given
};

// The desktop window the game is shown in. Frames are drawn in software into a picture the
// size of the window's drawable area and handed over with Present.
class Window {
 public:
  // Null, with `error` set, when there is no display or the window cannot be made.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string* error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // The drawable size in pixels (larger than the window's size on high-density displays).
  int PixelWidth() const;
  int PixelHeight() const;
  // Window coordinates (points, origin top-left) per drawable pixel.
  float PointsPerPixel() const;
  void SetFullscreen(bool fullscreen);
  void Present(const Bitmap& frame);

  SDL_Window* Handle() const { return window_; }

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* presenter_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0;
  int textureHeight_ = 0;
};

}  // namespace engine
