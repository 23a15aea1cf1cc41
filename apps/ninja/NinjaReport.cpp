/*
 * Script marks gather in marks_ until the frame's Render prints a line for each of them and, on
 * the last frame, the end line; trace lines come from FixedStep instead. Both paths go through
 * Report, which prints nothing while the scene has no ninja.
 */
#include "apps/ninja/NinjaReport.h"

#include <utility>

#include "apps/ninja/MapScene.h"
#include "apps/ninja/NinjaState.h"
#include "engine/core/Engine.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/headless/InputScript.h"
#include "engine/physics/PhysicsWorld.h"

namespace apps {
namespace {

constexpr const char* MARK_KEY = "mark";

}  // namespace

NinjaReport::NinjaReport(engine::Engine& engine, engine::HeadlessRunner& runner, const MapScene& scene, Options options)
    : engine_(engine), runner_(runner), scene_(scene), options_(options) {
  // The get throws on a mark that is not a string, so a script has to pass CheckScript before it
  // is run.
  runner_.AddCommand(
      MARK_KEY, [this](const engine::ScriptLine& line) { marks_.push_back(line.data[MARK_KEY].get<std::string>()); });
  // Modules step in the order added: the physics world first, so a step's line shows the
  // state after that step.
  engine::PhysicsWorld::Of(engine_);
  engine_.AddModule(this);
}

NinjaReport::~NinjaReport() { engine_.RemoveModule(this); }

std::string NinjaReport::CheckScript(const engine::InputScript& script) {
  for (const engine::ScriptLine& line : script.Lines()) {
    const std::string where = "input line " + std::to_string(line.lineNumber) + ": ";
    if (line.data.contains(MARK_KEY) && !line.data[MARK_KEY].is_string()) return where + "\"mark\" must be a string";
  }
  return {};
}

void NinjaReport::Report(const char* at, const std::string* mark) {
  const game::Ninja* ninja = scene_.Player();
  if (ninja == nullptr) return;  // the scene says why it has none
  nlohmann::json fields = DescribeNinja(*ninja);
  fields["at"] = at;
  if (mark != nullptr) fields["mark"] = *mark;
  runner_.Emit("ninja", std::move(fields));
}

void NinjaReport::FixedStep(float) {
  if (options_.trace) Report("step");
}

void NinjaReport::Render() {
  // The exchange empties marks_ as the loop takes the names, so a mark is printed in one frame and
  // not again in the next.
  for (const std::string& mark : std::exchange(marks_, {})) Report("mark", &mark);
  if (engine_.GetClock().frameCount == options_.lastFrame) Report("end");
}

}  // namespace apps
