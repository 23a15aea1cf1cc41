/*
 * Shows finished frames in an SDL window. Open makes the video subsystem, the window and its SDL
 * renderer in that order, and the destructor takes them down in reverse. Present uploads each
 * frame into a streaming texture that is kept between calls and made again when the frame's size
 * changes.
 */
#include "engine/window/Window.h"

#include <SDL.h>

namespace engine {

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error != nullptr) *error = std::string("no display: ") + SDL_GetError();
    return nullptr;
  }
  // From here on an early return runs the destructor, which skips the handles still null and
  // balances the SDL_InitSubSystem above.
  std::unique_ptr<Window> window(new Window());
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     options.width, options.height, flags);
  if (window->window_ == nullptr) {
    if (error != nullptr) *error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  // Index -1 lets SDL choose a driver; the software renderer is tried only when that fails.
  window->presenter_ = SDL_CreateRenderer(window->window_, -1, 0);
  if (window->presenter_ == nullptr)
    window->presenter_ = SDL_CreateRenderer(window->window_, -1, SDL_RENDERER_SOFTWARE);
  if (window->presenter_ == nullptr) {
    if (error != nullptr) *error = std::string("cannot draw into the window: ") + SDL_GetError();
    return nullptr;
  }
  return window;
}

Window::~Window() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (presenter_ != nullptr) SDL_DestroyRenderer(presenter_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::PixelWidth() const {
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(presenter_, &width, &height);
  return width;
}

int Window::PixelHeight() const {
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(presenter_, &width, &height);
  return height;
}

float Window::PointsPerPixel() const {
  int points = 0, ignored = 0;
  SDL_GetWindowSize(window_, &points, &ignored);
  const int pixels = PixelWidth();
  // A window 540 points wide with 1080 pixels gives 0.5. A width of zero gives 1, which avoids
  // dividing by zero here and in callers that invert the result.
  return pixels > 0 ? static_cast<float>(points) / static_cast<float>(pixels) : 1.0f;
}

void Window::SetFullscreen(bool fullscreen) {
  SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Window::Present(const Bitmap& frame) {
  if (texture_ == nullptr || textureWidth_ != frame.Width() || textureHeight_ != frame.Height()) {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(presenter_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, frame.Width(),
                                 frame.Height());
    textureWidth_ = frame.Width();
    textureHeight_ = frame.Height();
    // The texture stays null, so the next Present tries to make it again even at the same size.
    if (texture_ == nullptr) return;
  }
  // The pitch is in bytes: ARGB8888 takes 4 per pixel, so a row of 540 pixels is 2160 bytes, with
  // no padding between rows.
  SDL_UpdateTexture(texture_, nullptr, frame.Data(), frame.Width() * 4);
  SDL_RenderClear(presenter_);
  // Null rectangles stretch the whole texture over the whole output, so a frame of another size is
  // scaled, not cropped.
  SDL_RenderCopy(presenter_, texture_, nullptr, nullptr);
  SDL_RenderPresent(presenter_);
}

}  // namespace engine
