#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/headless/InputScript.h"

namespace engine {

// Runs a scene for a number of frames with a scripted input and prints what happened as
// JSON lines: {"frame": N, "type": "log" | "event" | "scene" | "object" | "summary", ...}.
// Programs add their own output (Emit) and script commands (AddCommand) to it.
class HeadlessRunner {
 public:
  struct Options {
    std::string scene;  // empty: the first registered scene
    std::int64_t frames = 60;
    float frameTime = 1.0f / 60.0f;  // seconds per frame
    std::optional<InputScript> script;
  };
  using Command = std::function<void(const ScriptLine&)>;

  HeadlessRunner(Engine& engine, std::ostream& out);
  ~HeadlessRunner();
  HeadlessRunner(const HeadlessRunner&) = delete;
  HeadlessRunner& operator=(const HeadlessRunner&) = delete;

  // Prints one line stamped with the current frame.
  void Emit(std::string_view type, nlohmann::json fields = nlohmann::json::object());
  // A script line holding `key` is handed to `command` in its frame, before the frame runs.
  void AddCommand(std::string key, Command command);

  // 0 on success; 2, with one {"type":"error"} line, when the scene or the script is refused.
  int Run(const Options& options);

  // The state of an object: name, active flags, layer, transform and each component with its
  // registered fields.
  static nlohmann::json DescribeObject(const GameObject& object);

 private:
  bool CheckScript(const InputScript& script);
  void RunLines(const std::vector<const ScriptLine*>& lines);
  void Query(const std::string& path);

  Engine& engine_;
  std::ostream& out_;
  int logSink_ = 0;
  std::map<std::string, Command> commands_;
  std::vector<std::string> pendingQueries_;
};

}  // namespace engine
