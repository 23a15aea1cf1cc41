/*
 * Drives one engine from one window. The constructor makes a renderer at the window's drawable
 * size and sets it as the target of the engine's RenderModule. Run then repeats the same order:
 * drain the events, match the size, run one engine frame, present it, wait. The size is matched
 * before the engine frame so that the frame is drawn at the new size.
 */
#include "engine/window/FrameLoop.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <thread>

#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "engine/window/Window.h"
#include "engine/window/WindowEvents.h"

namespace engine {
namespace {

using SteadyClock = std::chrono::steady_clock;

// Local time as eight digits, a dash and six digits: 15 characters and the terminator, well within
// the 32.
std::string TimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof(text), "%Y%m%d-%H%M%S", &local);
  return text;
}

}  // namespace

FrameLoop::FrameLoop(Engine& engine, Window& window)
    : engine_(engine),
      window_(window),
      renderer_(std::make_unique<Renderer>(window.PixelWidth(), window.PixelHeight())),
      events_(std::make_unique<WindowEvents>(engine, window)) {
  // Half the processor's threads (at most four) draw the frame's bands.
  const unsigned hardware = std::thread::hardware_concurrency();
  // hardware_concurrency may return 0 when the count is unknown; the clamp still gives one thread.
  // 6 gives 3, and 16 gives 4.
  renderer_->SetThreads(static_cast<int>(std::clamp(hardware / 2u, 1u, 4u)));
  engine_.OwnedModule<RenderModule>().SetTarget(renderer_.get());
}

FrameLoop::~FrameLoop() {
  // The target is cleared only while it is still this loop's renderer, which is about to be freed;
  // a target set by someone else stays.
  if (RenderModule* module = engine_.FindOwnedModule<RenderModule>();
      module != nullptr && module->Target() == renderer_.get()) {
    module->SetTarget(nullptr);
  }
}

void FrameLoop::MatchWindowSize() {
  const int width = window_.PixelWidth();
  const int height = window_.PixelHeight();
  if (width == renderer_->Width() && height == renderer_->Height()) return;
  renderer_->Resize(width, height);
  Screen::SetSize(width, height);
}

bool FrameLoop::SaveScreenshot(const std::filesystem::path& file) {
  std::string error;
  if (!renderer_->SavePng(file, &error)) {
    Log::Error("Screenshot not saved: " + error);
    return false;
  }
  Log::Debug("Screenshot saved: " + file.string());
  return true;
}

int FrameLoop::Run(const Options& options) {
  int result = 0;
  SteadyClock::time_point last = SteadyClock::now();
  while (options.frames < 0 || framesRun_ < options.frames) {
    const SteadyClock::time_point frameStart = SteadyClock::now();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) events_->Handle(event);
    if (events_->QuitRequested()) break;
    if (events_->TakeResize()) MatchWindowSize();
    if (events_->Paused()) {
      // With a null event SDL leaves what arrived in the queue, so the poll at the top of the loop
      // still handles it.
      SDL_WaitEventTimeout(nullptr, 100);
      last = SteadyClock::now();  // the paused time is not a frame's time
      continue;
    }
    // Measured from frame start to frame start, so it includes the previous frame's wait.
    const float delta = std::chrono::duration<float>(frameStart - last).count();
    last = frameStart;
    engine_.RunFrame(delta);
    window_.Present(renderer_->Frame());
    ++framesRun_;
    if (events_->TakeScreenshotRequest()) {
      const std::filesystem::path folder = options.screenshotFolder.empty() ? "." : options.screenshotFolder;
      // The counter keeps two shots taken within the same second from sharing a name.
      SaveScreenshot(folder / ("ninja-" + TimeStamp() + "-" + std::to_string(++screenshotsTaken_) + ".png"));
    }
    const int rate = engine_.GetClock().targetFrameRate;
    // At a rate of 60 the next frame starts about 16.7 ms after this one did; when the work took
    // longer, that moment has passed and there is no wait.
    if (rate > 0) std::this_thread::sleep_until(frameStart + std::chrono::duration<double>(1.0 / rate));
  }
  if (!options.screenshotAtEnd.empty() && !SaveScreenshot(options.screenshotAtEnd)) result = 1;
  return result;
}

}  // namespace engine
