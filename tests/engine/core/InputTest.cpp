/*
 * Checks how InputState turns queued key and pointer events into state for one frame. Events take
 * effect at the next BeginFrame, so the tests queue first, begin a frame and then read. A
 * BeginFrame with nothing queued ends the down edges but keeps what is held.
 */
#include <gtest/gtest.h>

#include "engine/core/Input.h"

namespace engine {
namespace {

TEST(InputTest, KeyEdgesLastOneFrame) {
  InputState input;
  input.QueueKey(Key::Space, true);
  input.BeginFrame();
  EXPECT_TRUE(input.GetKeyDown(Key::Space));
  EXPECT_TRUE(input.GetKey(Key::Space));
  input.BeginFrame();
  EXPECT_FALSE(input.GetKeyDown(Key::Space));
  EXPECT_TRUE(input.GetKey(Key::Space));
  input.QueueKey(Key::Space, false);
  input.BeginFrame();
  EXPECT_TRUE(input.GetKeyUp(Key::Space));
  EXPECT_FALSE(input.GetKey(Key::Space));
}

TEST(InputTest, TouchPhasesAndTheMouseFollowingTheFirstTouch) {
  InputState input;
  input.QueuePointer(0, TouchPhase::Began, {10.0f, 20.0f});
  input.BeginFrame();
  ASSERT_EQ(input.TouchCount(), 1u);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(input.GetMouseButtonDown());
  EXPECT_EQ(input.MousePosition(), Vec2(10.0f, 20.0f));

  input.QueuePointer(0, TouchPhase::Moved, {110.0f, 20.0f});
  input.BeginFrame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
  // The delta is the new position minus the last one: 110 - 10 = 100 across, 20 - 20 = 0 along the
  // other axis.
  EXPECT_EQ(input.GetTouch(0).deltaPosition, Vec2(100.0f, 0.0f));
  EXPECT_FALSE(input.GetMouseButtonDown());
  EXPECT_TRUE(input.GetMouseButton());

  // No event is queued for this frame, so the finger that is still down turns from Moved to
  // Stationary.
  input.BeginFrame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
  input.QueuePointer(0, TouchPhase::Ended, {110.0f, 20.0f});
  input.BeginFrame();
  EXPECT_TRUE(input.GetMouseButtonUp());
  // An ended touch stays for the frame that reports its release and is dropped by the next
  // BeginFrame.
  input.BeginFrame();
  EXPECT_EQ(input.TouchCount(), 0u);
}

TEST(InputTest, ATapWithinOneFrameStillPresses) {
  InputState input;
  input.QueuePointer(0, TouchPhase::Began, {5.0f, 5.0f});
  // Both events land in one frame, and neither may cancel the other, or a quick tap would be lost.
  input.QueuePointer(0, TouchPhase::Ended, {5.0f, 5.0f});
  input.BeginFrame();
  EXPECT_TRUE(input.GetMouseButtonDown());
  EXPECT_TRUE(input.GetMouseButtonUp());
}

TEST(InputTest, KeyNamesRoundTrip) {
  for (int i = 0; i < static_cast<int>(Key::Count); ++i) {
    const Key key = static_cast<Key>(i);
    EXPECT_EQ(KeyFromName(KeyName(key)), key);
  }
  EXPECT_FALSE(KeyFromName("hyper"));
}

}  // namespace
}  // namespace engine
