#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/EngineModule.h"

namespace engine {
class Engine;
class HeadlessRunner;
class InputScript;
}  // namespace engine

namespace apps {

class MapScene;

// Prints the player's ninja as {"frame": N, "type": "ninja", "at": ..., ...} lines of a
// headless run: after every physics step with `trace` ("at": "step"), at the end of each
// frame that a script line {"frame": N, "mark": "name"} names ("at": "mark", "mark": name),
// and at the end of the run's last frame ("at": "end"). It adds the script command "mark" to
// the runner.
class NinjaReport final : public engine::EngineModule {
 public:
  struct Options {
    bool trace = false;
    std::int64_t lastFrame = 0;
  };

  NinjaReport(engine::Engine& engine, engine::HeadlessRunner& runner, const MapScene& scene, Options options);
  ~NinjaReport() override;
  NinjaReport(const NinjaReport&) = delete;
  NinjaReport& operator=(const NinjaReport&) = delete;

  // Empty when the script's mark lines are well formed, else the first fault, naming its line.
  static std::string CheckScript(const engine::InputScript& script);

  void FixedStep(float deltaTime) override;
  void Render() override;

 private:
  void Report(const char* at, const std::string* mark = nullptr);

  engine::Engine& engine_;
  engine::HeadlessRunner& runner_;
  const MapScene& scene_;
  Options options_;
  std::vector<std::string> marks_;  // named by this frame's script lines
};

}  // namespace apps
