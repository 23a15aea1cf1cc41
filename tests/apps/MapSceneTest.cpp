// A racing map run alone (`ninja --map Multi/Racing/...`) plays as its match does once the start
// line has opened: the line is gone, a failure puts the ninja back at its start, and touching
// the goal is noted and logged.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "apps/ninja/CommandLine.h"
#include "apps/ninja/MapScene.h"
#include "apps/ninja/PlaySession.h"
#include "engine/base/Log.h"
#include "engine/core/Input.h"
#include "game/character/Ninja.h"

namespace apps {
namespace {

constexpr const char* RACING_MAP = "Multi/Racing/RacingMap1";

class MapSceneTest : public ::testing::Test {
 protected:
  // Starts the racing map with the ninja at `spawn`, steering right from the first frame.
  void Start(engine::Vec2 spawn) {
    line.map = RACING_MAP;
    line.spawn = spawn;
    session = std::make_unique<PlaySession>(line);
    std::string error;
    ASSERT_TRUE(session->Prepare(error)) << error;
    ASSERT_TRUE(session->Begin(error)) << error;
    ASSERT_NE(Scene().Player(), nullptr) << Scene().Failure();
    session->GetEngine().Input().QueueKey(engine::Key::Right, true);
  }
  // Runs `frames` frames of 1/60 s; returns the ninja's x after each.
  std::vector<float> Run(int frames) {
    std::vector<float> xs;
    for (int frame = 0; frame < frames; ++frame) {
      session->GetEngine().RunFrame(PlaySession::RECORDED_FRAME_TIME);
      xs.push_back(Scene().Player()->transform().Position().x);
    }
    return xs;
  }
  const MapScene& Scene() const { return *session->Start().Map(); }

  CommandLine line;
  std::unique_ptr<PlaySession> session;
  std::vector<std::string> logged;
  engine::ScopedLogSink sink{[this](const engine::LogRecord& record) { logged.push_back(record.text); }};
};

TEST_F(MapSceneTest, TheStartLineIsOpen) {
  Start({4.5f, 4.6f});  // the spawn point nearest the line, which stands at x 6 to 6.3
  const std::vector<float> xs = Run(90);
  EXPECT_GT(xs.back(), 7.0f);
  EXPECT_FALSE(Scene().GoalReached());
}

TEST_F(MapSceneTest, AFailurePutsTheNinjaBackAtItsStart) {
  Start({19.5f, 4.6f});  // before the first spiked pit (21 to 22.25)
  const std::vector<float> xs = Run(90);
  bool pastThePit = false;
  bool backAtStart = false;
  for (float x : xs) {
    pastThePit = pastThePit || x > 21.3f;
    backAtStart = backAtStart || (pastThePit && x < 19.8f);
  }
  EXPECT_TRUE(pastThePit);
  EXPECT_TRUE(backAtStart);
  EXPECT_EQ(std::count_if(logged.begin(), logged.end(),
                          [](const std::string& text) { return text.starts_with("The ninja failed at (2"); }),
            1);
}

TEST_F(MapSceneTest, TouchingTheGoalIsLoggedOnce) {
  Start({125.0f, 6.4f});  // on the last field, the finish at x 127.5
  Run(120);
  EXPECT_TRUE(Scene().GoalReached());
  EXPECT_EQ(std::count_if(logged.begin(), logged.end(),
                          [](const std::string& text) { return text.starts_with("Goal reached in frame "); }),
            1);
}

}  // namespace
}  // namespace apps
