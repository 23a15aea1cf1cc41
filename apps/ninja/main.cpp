// The game client: in a window by default, or headless (--headless) printing JSON lines.

#include <iostream>

#include "apps/ninja/CheckScene.h"
#include "apps/ninja/CommandLine.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/SdlMixerAudioDevice.h"
#include "engine/base/DataDirectory.h"
#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/EngineModule.h"
#include "engine/core/Engine.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "engine/ui/LocalizedText.h"
#include "engine/window/FrameLoop.h"
#include "engine/window/Window.h"
#include "game/character/ControlsContent.h"
#include "game/core/CoreContent.h"
#include "game/core/DisplayComponents.h"
#include "platform/events/EventBus.h"
#include "platform/localization/Localization.h"
#include "platform/toast/ToastView.h"

namespace {

// What every run of the game installs into its engine.
void InstallGame(engine::Engine& engine) {
  game::InstallCore(engine);
  game::RegisterDisplayComponents(engine::ComponentRegistry::Global());
  game::InstallControls(engine);
  apps::RegisterCheckScene(engine);
  engine::LocalizedText::SetLookup([](std::string_view key) { return platform::Localization::Get(key); });
}

std::string StartScene(const apps::CommandLine& line) {
  return line.checkScene ? std::string(apps::CHECK_SCENE) : line.scene;
}

// Draws a headless run offscreen and saves its last frame, within that frame (so the log
// line comes before the run's summary).
class OffscreenScreenshot : public engine::EngineModule {
 public:
  OffscreenScreenshot(engine::Engine& engine, int width, int height, std::string file, std::int64_t lastFrame)
      : engine_(engine), renderer_(width, height), file_(std::move(file)), lastFrame_(lastFrame) {
    engine.OwnedModule<engine::RenderModule>().SetTarget(&renderer_);
    engine.AddModule(this);  // after the render module, so the frame is drawn first
  }
  ~OffscreenScreenshot() override {
    engine_.RemoveModule(this);
    engine_.OwnedModule<engine::RenderModule>().SetTarget(nullptr);
  }
  void Render() override {
    if (engine_.GetClock().frameCount == lastFrame_) Save();
  }
  // False when the picture could not be written (logged).
  bool Save() {
    saved_ = true;
    std::string error;
    if (!renderer_.SavePng(file_, &error)) {
      engine::Log::Error("Screenshot not saved: " + error);
      failed_ = true;
      return false;
    }
    engine::Log::Debug("Screenshot saved: " + file_);
    return true;
  }
  bool Saved() const { return saved_; }
  bool Failed() const { return failed_; }

 private:
  engine::Engine& engine_;
  engine::Renderer renderer_;
  std::string file_;
  std::int64_t lastFrame_;
  bool saved_ = false;
  bool failed_ = false;
};

int RunHeadless(const apps::CommandLine& line, engine::HeadlessRunner::Options options) {
  // stdout carries the JSON lines; the log goes to the data folder's log file as well.
  engine::Log::SetStderrEnabled(false);
  engine::Log::OpenFile(engine::DataDirectory() / "ninja.log");

  engine::Engine engine;
  InstallGame(engine);
  std::unique_ptr<OffscreenScreenshot> screenshot;
  if (!line.screenshotFile.empty()) {
    screenshot = std::make_unique<OffscreenScreenshot>(engine, line.width, line.height, line.screenshotFile, options.frames);
    platform::ToastView::Create(engine);  // what is drawn includes the toasts
  }
  engine::HeadlessRunner runner(engine, std::cout);
  const int observer = platform::EventBus::AddBroadcastObserver(
      [&runner](std::string_view name) { runner.Emit("event", {{"name", name}}); });
  int result = runner.Run(options);
  platform::EventBus::RemoveBroadcastObserver(observer);
  if (screenshot && result == 0 && ((!screenshot->Saved() && !screenshot->Save()) || screenshot->Failed())) result = 1;
  return result;
}

int RunWindowed(const apps::CommandLine& line) {
  engine::Log::OpenFile(engine::DataDirectory() / "ninja.log");
  std::string error;
  if (auto device = engine::SdlMixerAudioDevice::Open(&error)) {
    engine::AudioDevice::Install(std::move(device));
  } else {
    engine::Log::Debug("Sound is off (" + error + "); the game goes on silently");
  }
  int result = 0;
  {
    engine::WindowOptions windowOptions;
    windowOptions.width = line.width;
    windowOptions.height = line.height;
    windowOptions.fullscreen = line.fullscreen;
    std::unique_ptr<engine::Window> window = engine::Window::Open(windowOptions, &error);
    if (!window) {
      std::cerr << "ninja: " << error << " (use --headless to run without a display)\n";
      engine::AudioDevice::Install(nullptr);
      return 1;
    }
    engine::EngineOptions engineOptions;
    engineOptions.headless = false;
    engine::Engine engine(engineOptions);
    InstallGame(engine);
    engine::FrameLoop loop(engine, *window);
    platform::ToastView::Create(engine);
    const std::string scene = StartScene(line);
    const std::string start = scene.empty() ? engine.Scenes().Names().front() : scene;
    if (!engine.LoadSceneNow(start)) {
      std::cerr << "ninja: unknown scene \"" << start << "\"\n";
      result = 2;
    } else {
      engine::FrameLoop::Options options;
      options.frames = line.framesGiven || !line.screenshotFile.empty() ? line.frames : -1;
      options.screenshotAtEnd = line.screenshotFile;
      options.screenshotFolder = engine::DataDirectory() / "screenshots";
      result = loop.Run(options);
    }
  }
  engine::AudioDevice::Install(nullptr);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const auto line = apps::CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!line) {
    std::cerr << "ninja: " << error << "\n" << apps::CommandLine::Usage();
    return 2;
  }
  if (line->help) {
    std::cout << apps::CommandLine::Usage();
    return 0;
  }
  if (!line->headless) return RunWindowed(*line);

  engine::HeadlessRunner::Options options;
  options.scene = StartScene(*line);
  options.frames = line->frames;
  if (!line->inputFile.empty()) {
    options.script = engine::InputScript::Load(line->inputFile, error);
    if (!options.script) {
      std::cerr << "ninja: " << error << "\n";
      return 2;
    }
  }
  return RunHeadless(*line, std::move(options));
}
