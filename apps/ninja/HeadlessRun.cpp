#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>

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
#include "engine/ui/Text.h"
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

// What a wait line waits for: "event:NAME", that game event was broadcast in this run;
// "scene:NAME", that scene is the active one; else a path, the object there exists and is
// active (and with "showing", its text contains that).
// While it has not come, each frame also lasts its frame time in real time, so a run waiting
// for another process (a server, another client) neither spins nor runs its game clock ahead
// of the world's.
void WaitForStates(engine::Engine& engine, engine::InputScript& script, const std::set<std::string>& events,
                   float frameTime, bool paced) {
  script.SetWaitCheck([&engine, &events, frameTime, paced](const engine::ScriptLine& line) {
    constexpr std::string_view EVENT_PREFIX = "event:";
    constexpr std::string_view SCENE_PREFIX = "scene:";
    const std::string state = line.data["wait"].get<std::string>();
    if (state.starts_with(EVENT_PREFIX)) {
      if (events.count(state.substr(EVENT_PREFIX.size())) != 0) return true;
    } else if (state.starts_with(SCENE_PREFIX)) {
      if (engine.ActiveSceneName() == state.substr(SCENE_PREFIX.size())) return true;
    } else if (const engine::GameObject* object = engine.Find(state, true);
               object != nullptr && object->ActiveInHierarchy()) {
      const engine::Text* text = object->GetComponent<engine::Text>();
      if (!line.data.contains("showing") ||
          (text != nullptr && text->text.find(line.data["showing"].get<std::string>()) != std::string::npos)) {
        return true;
      }
    }
    if (!paced) std::this_thread::sleep_for(std::chrono::duration<float>(frameTime));
    return false;
  });
}

// Holds each frame of a run to its frame time in real time.
class RealTimePace : public engine::EngineModule {
 public:
  RealTimePace(engine::Engine& engine, float frameTime)
      : engine_(engine),
        frame_(
            std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<float>(frameTime))) {
    engine.AddModule(this);
  }
  ~RealTimePace() override { engine_.RemoveModule(this); }
  void Render() override {
    next_ = std::max(next_ + frame_, std::chrono::steady_clock::now() - frame_ * 4);
    std::this_thread::sleep_until(next_);
  }

 private:
  engine::Engine& engine_;
  std::chrono::steady_clock::duration frame_;
  std::chrono::steady_clock::time_point next_ = std::chrono::steady_clock::now();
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
  std::unique_ptr<RealTimePace> pace;
  if (line.realTime) pace = std::make_unique<RealTimePace>(engine, options.frameTime);
  engine::HeadlessRunner runner(engine, out);
  runner.AddCommand(std::string(SCRIPT_END_KEY), [](const engine::ScriptLine&) {});  // read before the run
  AddBroadcastCommand(runner);
  std::unique_ptr<NinjaReport> report;
  if (start.Map() != nullptr) {
    report = std::make_unique<NinjaReport>(engine, runner, *start.Map(),
                                           NinjaReport::Options{.trace = line.trace, .lastFrame = options.frames});
  }
  std::set<std::string> events;  // broadcast so far, for the script's waits
  const int observer = platform::EventBus::AddBroadcastObserver([&runner, &events](std::string_view name) {
    runner.Emit("event", {{"name", name}});
    events.emplace(name);
  });
  if (options.script) WaitForStates(engine, *options.script, events, options.frameTime, line.realTime);
  int result = runner.Run(options);
  platform::EventBus::RemoveBroadcastObserver(observer);
  if (options.script && !options.script->WaitFailure().empty()) {
    runner.Emit("error", {{"text", options.script->WaitFailure()}});
    result = 1;
  }
  if (result == 0 && start.Map() != nullptr && !start.Map()->Failure().empty()) result = Refuse(start.Map()->Failure());
  if (screenshot && result == 0 && ((!screenshot->Saved() && !screenshot->Save()) || screenshot->Failed())) result = 1;
  return result;
}

}  // namespace apps
