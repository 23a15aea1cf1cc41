/*
 * Drives SwipeInput with scripted touches and held arrow keys and checks which of its four
 * direction flags come out. The flags are static, so the tests read them through the class, and
 * the component matters only for its settings and updates. A swipe counts when it is long and
 * quick enough, and its larger axis picks the one flag.
 */
#include "game/character/SwipeInput.h"
#include "tests/game/character/ControlsFixture.h"

namespace game::testing {
namespace {

using engine::Vec2;

class SwipeInputTest : public ControlsTest {
 protected:
  SwipeInputTest() { swipe = E().CreateObject("Swipe")->AddComponent<SwipeInput>(); }
  struct Flags {
    bool right, left, up, down;
    bool operator==(const Flags&) const = default;
  };
  static Flags Now() {
    return {SwipeInput::swipedRight, SwipeInput::swipedLeft, SwipeInput::swipedUp, SwipeInput::swipedDown};
  }
  // A swipe of `move` screen widths taking `frames` frames (1/60 s each); the flags of the
  // frame it ends in.
  Flags Swipe(Vec2 move, int frames) {
    const Vec2 start{WIDTH * 0.5f, HEIGHT * 0.5f};
    // Both axes scale by the width, so {0.1, 0.4} rises 0.4 widths, not 0.4 heights.
    const Vec2 end = start + move * static_cast<float>(WIDTH);
    Down(start);
    for (int i = 1; i < frames; ++i)
      MoveTo(start + (end - start) * (static_cast<float>(i) / static_cast<float>(frames)));
    Up(end);
    return Now();
  }
  SwipeInput* swipe;
};

TEST_F(SwipeInputTest, QuickLongSwipesSetTheFlagOfTheirMainDirectionForOneFrame) {
  struct Case {
    const char* what;
    Vec2 move;
    int frames;
    Flags flags;
  };
  // The length limit lies between 0.16 and 0.18 widths; 40 frames (0.67 s) is too slow even for
  // the longest move.
  const Case cases[] = {
      {"right", {0.3f, 0.1f}, 10, {true, false, false, false}},
      {"left", {-0.2f, 0.05f}, 10, {false, true, false, false}},
      {"up", {0.1f, 0.4f}, 10, {false, false, true, false}},
      {"down", {0.0f, -0.18f}, 10, {false, false, false, true}},
      {"too short", {0.16f, 0.0f}, 10, {false, false, false, false}},
      {"too slow", {0.5f, 0.0f}, 40, {false, false, false, false}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Swipe(c.move, c.frames), c.flags) << c.what;
    // A frame without input must clear the flags, which also gives the next case a clean start.
    harness.Step();
    EXPECT_EQ(Now(), (Flags{false, false, false, false})) << c.what << ": the flag lasts one frame";
  }
}

TEST_F(SwipeInputTest, ArrowKeysSwipeUnlessSwitchedOff) {
  HoldKey(engine::Key::Left, true);
  EXPECT_EQ(Now(), (Flags{false, true, false, false}));
  HoldKey(engine::Key::Left, false);
  swipe->debugWithArrowKeys = false;
  HoldKey(engine::Key::Up, true);
  EXPECT_EQ(Now(), (Flags{false, false, false, false}));
}

}  // namespace
}  // namespace game::testing
