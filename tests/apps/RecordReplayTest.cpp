// A run played as in a window (irregular measured frame times, keys queued as the window
// queues them) and recorded, then replayed headless as `ninja --headless --map Flat --input`.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "apps/ninja/CommandLine.h"
#include "apps/ninja/NinjaState.h"
#include "apps/ninja/PlaySession.h"
#include "apps/ninja/Runs.h"
#include "game/character/Ninja.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/SourcePaths.h"

namespace apps {
namespace {

using engine::Key;

CommandLine FlatMap() {
  CommandLine line;
  line.map = "Flat";
  line.assetFolders = {test_support::SourcePath("tests/maps").string()};
  return line;
}

// The ninja lines of a headless run's output.
std::vector<nlohmann::json> NinjaLines(const std::string& output) {
  std::vector<nlohmann::json> lines;
  std::istringstream in(output);
  for (std::string text; std::getline(in, text);) {
    nlohmann::json line = nlohmann::json::parse(text);
    if (line["type"] == "ninja") lines.push_back(std::move(line));
  }
  return lines;
}

class RecordReplayTest : public ::testing::Test {
 protected:
  // Plays `frames` frames with the events, recording into `file`; returns the ninja's state
  // after the last frame.
  nlohmann::json Record(int frames, const std::map<int, std::vector<std::pair<Key, bool>>>& events) {
    CommandLine line = FlatMap();
    line.recordFile = file.string();
    PlaySession session(line);
    std::string error;
    EXPECT_TRUE(session.Prepare(error)) << error;
    EXPECT_TRUE(session.Begin(error)) << error;
    const float measured[] = {0.016f, 0.0171f, 0.033f, 0.009f, 0.0167f};
    for (int frame = 1; frame <= frames; ++frame) {
      if (auto found = events.find(frame); found != events.end()) {
        for (auto [key, down] : found->second) session.GetEngine().Input().QueueKey(key, down);
      }
      session.GetEngine().RunFrame(measured[frame % 5]);
    }
    EXPECT_TRUE(session.Finish());
    const game::Ninja* ninja = session.Start().Map()->Player();
    EXPECT_NE(ninja, nullptr);
    return ninja != nullptr ? DescribeNinja(*ninja) : nlohmann::json();
  }

  std::string Replay() {
    CommandLine line = FlatMap();
    line.headless = true;
    line.inputFile = file.string();
    std::ostringstream out;
    EXPECT_EQ(RunHeadless(line, out), 0) << out.str();
    return out.str();
  }

  test_support::ScratchFolder folder{"record-replay"};
  const std::filesystem::path file = folder.Path("run.jsonl");
};

TEST_F(RecordReplayTest, TheReplayEndsWhereThePlayedRunEndedEveryTime) {
  // Run right, jump, slide, throw, turn left, with taps shorter than a frame.
  const std::map<int, std::vector<std::pair<Key, bool>>> events = {
      {5, {{Key::Right, true}}},
      {40, {{Key::Space, true}}},
      {44, {{Key::Space, false}}},
      {90, {{Key::Down, true}, {Key::Down, false}}},
      {120, {{Key::A, true}}},
      {123, {{Key::A, false}}},
      {150, {{Key::Right, false}, {Key::Left, true}}},
      {200, {{Key::Up, true}}},
      {203, {{Key::Up, false}}},
  };
  const nlohmann::json played = Record(240, events);
  ASSERT_FALSE(played.is_null());
  EXPECT_GT(played["position"][0].get<float>(), 4.0f) << "the keys moved the ninja away from its spawn (3, 2)";

  const std::string first = Replay();
  const std::string second = Replay();
  const std::vector<nlohmann::json> lines = NinjaLines(first);
  ASSERT_EQ(lines.size(), 1u) << first;
  EXPECT_EQ(lines[0]["frame"], 240);
  EXPECT_EQ(lines[0]["at"], "end");
  nlohmann::json replayed = lines[0];
  for (const char* stamp : {"frame", "type", "at"}) replayed.erase(stamp);
  EXPECT_EQ(replayed, played);
  EXPECT_EQ(NinjaLines(second), lines);
}

}  // namespace
}  // namespace apps
