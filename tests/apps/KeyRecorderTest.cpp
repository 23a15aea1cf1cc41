/*
 * Plays keys through a live engine while a recorder writes them to a file, then loads that file as
 * an input script and applies it to a bare input state, which must show the same held, pressed and
 * released flags in each frame. The other tests cover a path that cannot be written, a recording
 * without frames, and pointer input, which leaves a logged error instead of script lines.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "apps/ninja/KeyRecorder.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/headless/InputScript.h"
#include "tests/support/ScratchFolder.h"

namespace apps {
namespace {

using engine::Key;

struct KeyFlags {
  bool held, pressed, released;
  // std::array compares its elements with this operator, so two whole frames can be compared with
  // one ==.
  bool operator==(const KeyFlags&) const = default;
};
using FrameFlags = std::array<KeyFlags, static_cast<std::size_t>(Key::Count)>;

FrameFlags Flags(const engine::InputState& input) {
  FrameFlags flags{};
  for (std::size_t i = 0; i < flags.size(); ++i) {
    // Casting indexes to keys relies on Key running from 0 up to Count without gaps.
    const auto key = static_cast<Key>(i);
    flags[i] = {input.GetKey(key), input.GetKeyDown(key), input.GetKeyUp(key)};
  }
  return flags;
}

// The events a window would queue in each frame (counted from 1), including presses and
// releases within one frame and repeated presses of a held key.
const std::map<int, std::vector<std::pair<Key, bool>>> EVENTS = {
    {1, {{Key::Right, true}}},
    {2, {{Key::Right, true}}},                                // a held key repeating
    {4, {{Key::Space, true}, {Key::Space, false}}},           // a tap within a frame
    {5, {{Key::Right, false}, {Key::Right, true}}},           // released and pressed again
    {6, {{Key::A, true}, {Key::A, false}, {Key::A, true}}},   // pressed, released, pressed
    {8, {{Key::A, false}, {Key::A, true}, {Key::A, false}}},  // released, pressed, released
    {9, {{Key::Down, true}, {Key::Left, true}, {Key::Right, false}}},
    {12, {{Key::Down, false}}},
};
constexpr int FRAMES = 14;  // Left stays held to the end

TEST(KeyRecorderTest, ItsScriptReplaysEveryFramesKeysExactly) {
  const test_support::ScratchFolder folder("key-recorder");
  const std::filesystem::path file = folder.Path("keys.jsonl");
  std::vector<FrameFlags> played;
  {
    engine::Engine engine;
    engine.RunFrame(0.01f);  // frames before the recorder are not part of the recording
    std::string error;
    auto recorder = KeyRecorder::Open(engine, file, error);
    ASSERT_NE(recorder, nullptr) << error;
    // Frame 1 here is the engine's second frame, as the recorder counts from Open.
    for (int frame = 1; frame <= FRAMES; ++frame) {
      if (auto events = EVENTS.find(frame); events != EVENTS.end()) {
        for (auto [key, down] : events->second) engine.Input().QueueKey(key, down);
      }
      // The frame lengths cycle through 0.01, 0.015, 0.02 and 0.005 s. The replay below is given
      // no times, so the frame number alone has to place each key.
      engine.RunFrame(0.005f * static_cast<float>(frame % 4 + 1));
      played.push_back(Flags(engine.Input()));
    }
    EXPECT_EQ(recorder->FramesRecorded(), FRAMES);
    EXPECT_TRUE(recorder->Finish());
  }

  std::string error;
  const auto script = engine::InputScript::Load(file, error);
  ASSERT_TRUE(script) << error;
  // The last key change is in frame 12, so an end of 14 shows that the recording keeps its length
  // past the last change.
  EXPECT_EQ(ScriptEnd(*script), FRAMES);
  engine::InputState replay;
  for (int frame = 1; frame <= FRAMES; ++frame) {
    // Apply comes before BeginFrame just as QueueKey comes before RunFrame above, so the keys
    // count for the frame that is about to begin. Its result has one entry in frame 14 and none in
    // the others, even those with key changes.
    EXPECT_TRUE(script->Apply(frame, replay).size() == (frame == FRAMES ? 1u : 0u)) << "frame " << frame;
    replay.BeginFrame();
    EXPECT_TRUE(Flags(replay) == played[static_cast<std::size_t>(frame - 1)]) << "frame " << frame;
  }
  // Only changes are written: the repeat in frame 2 and the quiet frames have no lines.
  EXPECT_TRUE(script->LinesFor(2).empty());
  EXPECT_TRUE(script->LinesFor(3).empty());
}

TEST(KeyRecorderTest, AnUnwritableFileIsRefusedAndARunOfNoFramesHasNoEnd) {
  engine::Engine engine;
  std::string error;
  EXPECT_EQ(KeyRecorder::Open(engine, "/nonexistent-folder/run.jsonl", error), nullptr);
  EXPECT_EQ(error, "cannot write the recording to /nonexistent-folder/run.jsonl");

  const test_support::ScratchFolder folder("key-recorder");
  const std::filesystem::path file = folder.Path("empty.jsonl");
  auto recorder = KeyRecorder::Open(engine, file, error);
  ASSERT_NE(recorder, nullptr);
  EXPECT_TRUE(recorder->Finish());
  const auto script = engine::InputScript::Load(file, error);
  ASSERT_TRUE(script) << error;
  EXPECT_TRUE(script->Lines().empty());
  // Finish succeeds without frames, but the script then has no line from which an end could be
  // read.
  EXPECT_FALSE(ScriptEnd(*script));
}

TEST(KeyRecorderTest, TheFirstClickIsLoggedAsMissingFromTheRecording) {
  engine::Engine engine;
  const test_support::ScratchFolder folder("key-recorder");
  const std::filesystem::path file = folder.Path("click.jsonl");
  std::string error;
  auto recorder = KeyRecorder::Open(engine, file, error);
  ASSERT_NE(recorder, nullptr) << error;
  std::vector<std::string> errors;
  engine::ScopedLogSink sink([&errors](const engine::LogRecord& record) {
    if (record.level == engine::LogLevel::Error) errors.push_back(record.text);
  });
  // Two clicks queue four pointer events over four frames, yet a single error is expected.
  for (int click = 0; click < 2; ++click) {
    engine.Input().QueuePointer(0, engine::TouchPhase::Began, {10.0f, 10.0f});
    engine.RunFrame(1.0f / 60.0f);
    engine.Input().QueuePointer(0, engine::TouchPhase::Ended, {10.0f, 10.0f});
    engine.RunFrame(1.0f / 60.0f);
  }
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "Recording: touches and clicks are not recorded, only keys; a replay goes without them"}));
  // Destroys the recorder without Finish while the log sink still exists; at the end of the scope
  // the sink, declared later, would go first.
  recorder.reset();
}

}  // namespace
}  // namespace apps
