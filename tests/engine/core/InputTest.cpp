/*
 * Checks how queued key and pointer events become per-frame state. Events wait until BeginFrame
 * applies them, after which the plain reads report what is down, while the reads that name a
 * reader report only the presses that reader owns. A press gets its owner when it begins, the
 * topmost modal layer or else the game, and a change of layers can take a press away but does not
 * hand it to another reader.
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
  // With nothing queued, this call only ends the press edge; the key stays held until a release is
  // queued.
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
  // The delta is measured from the previous frame's position: 110 - 10 = 100.
  EXPECT_EQ(input.GetTouch(0).deltaPosition, Vec2(100.0f, 0.0f));
  EXPECT_FALSE(input.GetMouseButtonDown());
  EXPECT_TRUE(input.GetMouseButton());

  // A finger with no new event is still listed, now as Stationary.
  input.BeginFrame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
  input.QueuePointer(0, TouchPhase::Ended, {110.0f, 20.0f});
  input.BeginFrame();
  EXPECT_TRUE(input.GetMouseButtonUp());
  // An ended touch stays for the frame that reports its release, and the next BeginFrame removes
  // it.
  input.BeginFrame();
  EXPECT_EQ(input.TouchCount(), 0u);
}

TEST(InputTest, ATapWithinOneFrameStillPresses) {
  InputState input;
  input.QueuePointer(0, TouchPhase::Began, {5.0f, 5.0f});
  // Both events go into the same frame. Keeping only the final state would lose the tap, so the
  // press and the release must both show.
  input.QueuePointer(0, TouchPhase::Ended, {5.0f, 5.0f});
  input.BeginFrame();
  EXPECT_TRUE(input.GetMouseButtonDown());
  EXPECT_TRUE(input.GetMouseButtonUp());
}

// Two modal layers (addresses stand for them) and the game reading one input.
constexpr char LOWER_TAG = 0, UPPER_TAG = 0;
// Both characters hold 0; the layers are told apart only because separate objects have different
// addresses.
const InputState::Reader LOWER = &LOWER_TAG, UPPER = &UPPER_TAG;

TEST(InputTest, APressBelongsToTheTopmostLayerWhenItBegan) {
  InputState input;
  // The number is the drawing order, and the higher one is on top: 900 covers 20.
  input.AddModal(LOWER, 20);
  input.AddModal(UPPER, 900);
  input.AddModal(LOWER, 20);  // already there: stays under
  EXPECT_EQ(input.TopReader(), UPPER);
  input.QueueKey(Key::Space, true);
  input.QueuePointer(0, TouchPhase::Began, {5.0f, 5.0f});
  input.BeginFrame();
  EXPECT_TRUE(input.GetKeyDown(Key::Space)) << "the plain reads see every press";
  EXPECT_EQ(input.TouchCount(), 1u);
  // Exactly one reader owns each press, so the lower layer and the game must see neither the key,
  // the touch nor the mouse.
  for (const auto& [reader, owns] : {std::pair{UPPER, true}, {LOWER, false}, {InputState::GAME, false}}) {
    EXPECT_EQ(input.KeyPressedBy(reader, Key::Space), owns);
    EXPECT_EQ(input.KeyHeldBy(reader, Key::Space), owns);
    EXPECT_EQ(input.TouchesOf(reader).size(), owns ? 1u : 0u);
    EXPECT_EQ(input.MousePressedBy(reader), owns);
  }

  // A layer added later but drawn lower does not take the next press from the one on top.
  input.RemoveModal(LOWER);
  // LOWER is now the newest layer, yet its order of 20 keeps it under UPPER at 900.
  input.AddModal(LOWER, 20);
  input.QueueKey(Key::A, true);
  input.BeginFrame();
  EXPECT_TRUE(input.KeyPressedBy(UPPER, Key::A));
  EXPECT_TRUE(input.KeyHeldBy(UPPER, Key::Space)) << "the lower layer's arrival leaves the upper's presses";
}

TEST(InputTest, ThePressThatClosesALayerReachesNobodyUntilReleased) {
  InputState input;
  input.AddModal(UPPER, 900);
  input.QueueKey(Key::Space, true);
  input.QueuePointer(0, TouchPhase::Began, {5.0f, 5.0f});
  input.BeginFrame();
  // Removing the owner leaves its presses without a reader; otherwise the key that closes a dialog
  // would also act in the game beneath it.
  input.RemoveModal(UPPER);
  EXPECT_FALSE(input.HasModal());
  EXPECT_EQ(input.TopReader(), InputState::GAME);
  // Several frames are checked because the press must stay hidden for as long as it is held, not
  // just in the frame of the removal.
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_FALSE(input.KeyHeldBy(InputState::GAME, Key::Space));
    EXPECT_FALSE(input.KeyHeldBy(UPPER, Key::Space));
    EXPECT_TRUE(input.TouchesOf(InputState::GAME).empty());
    EXPECT_FALSE(input.MouseHeldBy(InputState::GAME));
    input.BeginFrame();
  }
  input.QueueKey(Key::Space, false);
  input.QueuePointer(0, TouchPhase::Ended, {5.0f, 5.0f});
  input.BeginFrame();
  EXPECT_FALSE(input.KeyReleasedBy(InputState::GAME, Key::Space)) << "nor is its release seen";
  EXPECT_FALSE(input.MouseReleasedBy(InputState::GAME));

  // The next presses, with no layer left, are the game's (the same finger id included).
  input.QueueKey(Key::Space, true);
  input.QueuePointer(0, TouchPhase::Began, {5.0f, 5.0f});
  input.BeginFrame();
  EXPECT_TRUE(input.KeyPressedBy(InputState::GAME, Key::Space));
  EXPECT_EQ(input.TouchesOf(InputState::GAME).size(), 1u);
  EXPECT_TRUE(input.MousePressedBy(InputState::GAME));
}

TEST(InputTest, ALayerThatAppearsTakesTheGamesHeldPressesAway) {
  InputState input;
  input.QueueKey(Key::Right, true);
  input.QueuePointer(3, TouchPhase::Began, {5.0f, 5.0f});
  input.BeginFrame();
  ASSERT_TRUE(input.KeyHeldBy(InputState::GAME, Key::Right));
  // The layer comes and goes with no BeginFrame between, so its arrival alone must take the held
  // presses, and its removal must not give them back.
  input.AddModal(LOWER, 20);
  input.RemoveModal(LOWER);
  input.BeginFrame();
  EXPECT_FALSE(input.KeyHeldBy(InputState::GAME, Key::Right));
  EXPECT_TRUE(input.TouchesOf(InputState::GAME).empty());
  EXPECT_TRUE(input.GetKey(Key::Right)) << "still held on the keyboard";
}

TEST(InputTest, KeyNamesRoundTrip) {
  // Walking the values this way relies on the keys being numbered from 0 without gaps, with Count
  // last.
  for (int i = 0; i < static_cast<int>(Key::Count); ++i) {
    const Key key = static_cast<Key>(i);
    EXPECT_EQ(KeyFromName(KeyName(key)), key);
  }
  EXPECT_FALSE(KeyFromName("hyper"));
}

}  // namespace
}  // namespace engine
