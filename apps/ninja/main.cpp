// The game client. Until the window layer exists it runs its scenes headless.

#include <iostream>

#include "apps/ninja/CommandLine.h"
#include "engine/base/DataDirectory.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/headless/HeadlessRunner.h"
#include "game/core/CoreContent.h"
#include "platform/events/EventBus.h"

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

  engine::HeadlessRunner::Options options;
  options.scene = line->scene;
  options.frames = line->frames;
  if (!line->inputFile.empty()) {
    options.script = engine::InputScript::Load(line->inputFile, error);
    if (!options.script) {
      std::cerr << "ninja: " << error << "\n";
      return 2;
    }
  }
  if (!line->headless) {
    std::cerr << "ninja: this build has no window yet; running the first scene headless for " << options.frames
              << " frames\n";
  }

  // stdout carries the JSON lines; the log goes to the data folder's log file as well.
  engine::Log::SetStderrEnabled(false);
  engine::Log::OpenFile(engine::DataDirectory() / "ninja.log");

  engine::Engine engine;
  game::InstallCore(engine);
  engine::HeadlessRunner runner(engine, std::cout);
  const int observer = platform::EventBus::AddBroadcastObserver(
      [&runner](std::string_view name) { runner.Emit("event", {{"name", name}}); });
  const int result = runner.Run(options);
  platform::EventBus::RemoveBroadcastObserver(observer);
  return result;
}
