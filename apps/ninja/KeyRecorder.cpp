/*
 * Records live key state as a replayable input script, and reads and checks the end marker of such
 * scripts. The recorder is an engine module: each frame it compares the keys with those held after
 * the frame before and writes the difference as JSON lines. Finish adds the end line, from which
 * ScriptEnd later gets the length of the run.
 */
#include "apps/ninja/KeyRecorder.h"

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/headless/InputScript.h"

namespace apps {

std::optional<std::int64_t> ScriptEnd(const engine::InputScript& script) {
  std::optional<std::int64_t> end;
  // The last end line in the list wins: with ends at frames 100 and then 250 the result is 250.
  for (const engine::ScriptLine& line : script.Lines()) {
    if (line.data.contains(SCRIPT_END_KEY)) end = line.frame;
  }
  return end;
}

std::string CheckScriptEnd(const engine::InputScript& script) {
  for (const engine::ScriptLine& line : script.Lines()) {
    // Only the JSON value true passes; 1 or "true" is refused, and lines without the key are
    // skipped.
    if (line.data.contains(SCRIPT_END_KEY) && line.data[SCRIPT_END_KEY] != true) {
      return "input line " + std::to_string(line.lineNumber) + ": \"end\" must be true";
    }
  }
  return {};
}

std::unique_ptr<KeyRecorder> KeyRecorder::Open(engine::Engine& engine, const std::filesystem::path& file,
                                               std::string& error) {
  std::ofstream out(file, std::ios::trunc);
  if (!out) {
    error = "cannot write the recording to " + file.string();
    return nullptr;
  }
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<KeyRecorder>(new KeyRecorder(engine, std::move(out), file));
}

KeyRecorder::KeyRecorder(engine::Engine& engine, std::ofstream out, std::filesystem::path file)
    : engine_(engine), out_(std::move(out)), file_(std::move(file)), firstFrame_(engine.GetClock().frameCount) {
  out_ << "# keys recorded by ninja --record; replay with ninja --headless --input " << file_.filename().string()
       << '\n';
  engine_.AddModule(this);
}

// Leaves the engine first, so no frame can add key lines after the end line.
KeyRecorder::~KeyRecorder() {
  engine_.RemoveModule(this);
  Finish();
}

void KeyRecorder::Write(std::string_view key, bool down) {
  nlohmann::ordered_json line = {{"frame", frames_}, {"key", key}, {"down", down}};
  out_ << line.dump() << '\n';
}

void KeyRecorder::BeginFrame() {
  // With a recorder created at frame count 40, frame 41 is written as frame 1.
  frames_ = engine_.GetClock().frameCount - firstFrame_;
  const engine::InputState& input = engine_.Input();
  for (std::size_t i = 0; i < held_.size(); ++i) {
    const auto key = static_cast<engine::Key>(i);
    const bool was = held_[i];
    const bool is = input.GetKey(key);
    // The shortest sequence of presses and releases that, queued in this order, gives a
    // replay the same held, pressed and released flags (InputState::BeginFrame).
    bool state = was;
    auto write = [&](bool down) {
      Write(engine::KeyName(key), down);
      state = down;
    };
    // A held key must go up before it can go down again. Held, with both flags set, it gives up
    // then down and ends held; a free key gives down then up.
    if (was) {
      if (input.GetKeyUp(key)) write(false);
      if (input.GetKeyDown(key)) write(true);
    } else {
      if (input.GetKeyDown(key)) write(true);
      if (input.GetKeyUp(key)) write(false);
    }
    // Catches a change of the held state that the flags did not account for.
    if (state != is) write(is);
    held_[i] = is;
  }
  out_.flush();
  if (!pointerNoted_ && input.GetMouseButtonDown()) {
    pointerNoted_ = true;
    engine::Log::Error("Recording: touches and clicks are not recorded, only keys; a replay goes without them");
  }
}

bool KeyRecorder::Finish() {
  // The destructor calls this again after an explicit Finish; the second call only reports the
  // stream's state.
  if (finished_) return static_cast<bool>(out_);
  finished_ = true;
  nlohmann::ordered_json line = {{"frame", frames_}, {SCRIPT_END_KEY, true}};
  // A run of no frames has nothing to replay; an end line needs a frame of at least 1.
  if (frames_ > 0) out_ << line.dump() << '\n';
  // Flushed before the check, so a failure to write buffered lines still shows in the result.
  out_.flush();
  return static_cast<bool>(out_);
}

}  // namespace apps
