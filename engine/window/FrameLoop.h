#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Engine;
class Renderer;
class Window;
class WindowEvents;

// Runs the engine in a window: each frame takes the window's events, runs one engine frame
// with the real time since the last one (clamped by the engine), draws it into the window
// and waits out the rest of the frame the target frame rate allows (none at -1). While the
// application is paused (window minimised or out of focus) no frames run. The screenshot
// key saves the frame as a PNG in `screenshotFolder`.
class FrameLoop {
 public:
  struct Options {
    std::int64_t frames = -1;                // frames to run; -1 until the window closes
    std::filesystem::path screenshotAtEnd;   // saved after the last frame, when set
    std::filesystem::path screenshotFolder;  // where the screenshot key saves
  };

  FrameLoop(Engine& engine, Window& window);
  ~FrameLoop();
  FrameLoop(const FrameLoop&) = delete;
  FrameLoop& operator=(const FrameLoop&) = delete;

  // 0 when the run ended as asked; 1 when a screenshot could not be written.
  int Run(const Options& options);

  Renderer& GetRenderer() { return *renderer_; }
  std::int64_t FramesRun() const { return framesRun_; }

  // Saves the last drawn frame; false, with a log line, when the file cannot be written.
  bool SaveScreenshot(const std::filesystem::path& file);

 private:
  void MatchWindowSize();

  Engine& engine_;
  Window& window_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<WindowEvents> events_;
  std::int64_t framesRun_ = 0;
  int screenshotsTaken_ = 0;
};

}  // namespace engine
