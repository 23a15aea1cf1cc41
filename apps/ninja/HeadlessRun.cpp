#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "apps/ninja/GameContent.h"
#include "apps/ninja/KeyRecorder.h"
#include "apps/ninja/NinjaReport.h"
#include "apps/ninja/PlaySession.h"
#include "apps/ninja/Runs.h"
#include "apps/ninja/ScriptBroadcast.h"
#include "apps/ninja/StartScene.h"
#include "engine/base/DataDirectory.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineModule.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "platform/events/EventBus.h"
#include "platform/toast/ToastView.h"

namespace apps {
namespace {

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

int Refuse(const std::string& error) {
  std::cerr << "ninja: " << error << "\n";
  return 2;
}

}  // namespace

int RunHeadless(const CommandLine& line, std::ostream& out) {
  engine::HeadlessRunner::Options options;
  options.frames = line.frames;
  options.frameTime = PlaySession::RECORDED_FRAME_TIME;  // a recording replays frame for frame
  if (!line.inputFile.empty()) {
    std::string error;
    options.script = engine::InputScript::Load(line.inputFile, error);
    if (!options.script) return Refuse(error);
    for (const std::string& fault : {NinjaReport::CheckScript(*options.script), CheckScriptEnd(*options.script),
                                     CheckScriptBroadcasts(*options.script)}) {
      if (!fault.empty()) return Refuse(line.inputFile + ": " + fault);
    }
    // A recording runs as long as the run it was recorded from.
    if (const std::optional<std::int64_t> end = ScriptEnd(*options.script); end && !line.framesGiven) {
      options.frames = *end;
    }
  }

  // stdout carries the JSON lines; the log goes to the data folder's log file as well.
  engine::Log::SetStderrEnabled(false);
  engine::Log::OpenFile(engine::DataDirectory() / "ninja.log");

  engine::Engine engine;
  InstallGame(engine);
  StartScene start;
  if (std::string error; !start.Prepare(engine, line, error)) return Refuse(error);
  options.scene = start.Name();
  std::unique_ptr<OffscreenScreenshot> screenshot;
  if (!line.screenshotFile.empty()) {
    screenshot =
        std::make_unique<OffscreenScreenshot>(engine, line.width, line.height, line.screenshotFile, options.frames);
    platform::ToastView::Create(engine);  // what is drawn includes the toasts
  }
  engine::HeadlessRunner runner(engine, out);
  runner.AddCommand(std::string(SCRIPT_END_KEY), [](const engine::ScriptLine&) {});  // read before the run
  AddBroadcastCommand(runner);
  std::unique_ptr<NinjaReport> report;
  if (start.Map() != nullptr) {
    report = std::make_unique<NinjaReport>(engine, runner, *start.Map(),
                                           NinjaReport::Options{.trace = line.trace, .lastFrame = options.frames});
  }
  const int observer = platform::EventBus::AddBroadcastObserver([&runner](std::string_view name) {
    runner.Emit("event", {{"name", name}});
  });
  int result = runner.Run(options);
  platform::EventBus::RemoveBroadcastObserver(observer);
  if (result == 0 && start.Map() != nullptr && !start.Map()->Failure().empty()) result = Refuse(start.Map()->Failure());
  if (screenshot && result == 0 && ((!screenshot->Saved() && !screenshot->Save()) || screenshot->Failed())) result = 1;
  return result;
}

}  // namespace apps
