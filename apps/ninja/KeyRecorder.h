#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/EngineModule.h"
#include "engine/core/Input.h"

namespace engine {
class Engine;
class InputScript;
}  // namespace engine

namespace apps {

// The script line a recording ends with, {"frame": N, "end": true}: the run it was recorded
// from had N frames, so a replay without --frames runs as many.
inline constexpr std::string_view SCRIPT_END_KEY = "end";
// The frame of the script's end line; nullopt when it has none.
std::optional<std::int64_t> ScriptEnd(const engine::InputScript& script);
// Empty when every end line of the script is well formed, else the first fault, naming its line.
std::string CheckScriptEnd(const engine::InputScript& script);

// Writes the key presses and releases of the frames the engine runs as an input script
// (engine/headless/InputScript.h), frames counted from 1 at the recorder's creation. Each
// frame's key state is read once the engine has applied the frame's input, and the lines that
// bring a replay to that same state are written (a key pressed and released within one frame
// gives both lines). Lines are written as they happen; Finish adds the end line. Touches and
// clicks are not recorded (the first one logs that the replay will miss it).
class KeyRecorder final : public engine::EngineModule {
 public:
  // Null, with `error` set, when the file cannot be written.
  static std::unique_ptr<KeyRecorder> Open(engine::Engine& engine, const std::filesystem::path& file,
                                           std::string& error);
  ~KeyRecorder() override;
  KeyRecorder(const KeyRecorder&) = delete;
  KeyRecorder& operator=(const KeyRecorder&) = delete;

  void BeginFrame() override;
  // Writes the end line for the frames recorded so far; false when the file could not be
  // written completely.
  bool Finish();

  std::int64_t FramesRecorded() const { return frames_; }

 private:
  KeyRecorder(engine::Engine& engine, std::ofstream out, std::filesystem::path file);
  void Write(std::string_view key, bool down);

  engine::Engine& engine_;
  std::ofstream out_;
  std::filesystem::path file_;
  std::int64_t firstFrame_;  // the engine's frame count before the first recorded frame
  std::int64_t frames_ = 0;
  std::array<bool, static_cast<std::size_t>(engine::Key::Count)> held_{};
  bool finished_ = false;
  bool pointerNoted_ = false;
};

}  // namespace apps
