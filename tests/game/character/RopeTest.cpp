/*
 * Checks ropes and the hanging log outside rooms, on a freshly loaded "RopeHang" map for each
 * test. Touching a rope's grabbing end joins the ninja to it, and letting go clears both sides and
 * starts a cool-down on the rope. The tests move bodies by hand and then step, because a grab is
 * only noticed during a step. The relay test instead calls the serializer directly, so no physics
 * runs between writing a value and checking it.
 */
#include <algorithm>
#include <cmath>

#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/character/LogRope.h"
#include "game/character/Rope.h"
#include "platform/multiplayer/MultiplayerCallbacks.h"
#include "platform/multiplayer/NetworkView.h"
#include "tests/game/character/WeaponFixture.h"

namespace game::testing {
namespace {

// "RopeHang": ropes hanging from (10, 8) and (14, 8), a log at (22, 4).
constexpr engine::Vec2 ROPE_A{10.0f, 8.0f};
constexpr engine::Vec2 ROPE_B{14.0f, 8.0f};

class RopeTest : public WeaponTest {
 protected:
  void SetUp() override { map = LoadMap("RopeHang"); }

  // The named object is the rope's root, fixed at the top. The Rope component sits below it on the
  // grabbing end, so Body() on the result is the part that swings.
  Rope& RopeAt(const char* name) {
    engine::Transform* root = map->transform().Find(std::string("Ropes/") + name);
    EXPECT_NE(root, nullptr) << name;
    return *root->gameObject().GetComponentInChildren<Rope>();
  }
  // Puts the ninja with its hand at the rope's grabbing end, at rest.
  static void PutAtEnd(Ninja& ninja, const Rope& rope) {
    ninja.Body()->SetPosition(rope.Body()->Position() - engine::Vec2{0.0f, Rope::CONNECTED_ANCHOR_Y});
    ninja.Body()->SetVelocity({});
  }
  // Far enough from both ropes to break the contact, so that a later PutAtEnd counts as a new
  // touch.
  static void PutAway(Ninja& ninja) {
    ninja.Body()->SetPosition({5.0f, 3.0f});
    ninja.Body()->SetVelocity({});
  }

  engine::GameObject* map = nullptr;
};

TEST_F(RopeTest, ANinjaTouchingTheEndHangsOnItAndSwings) {
  Rope& rope = RopeAt("RopeA");
  Ninja& ninja = SpawnNinja({ROPE_A.x, 5.9f}, false);
  Step();
  ASSERT_EQ(rope.FixedNinja(), &ninja);
  EXPECT_EQ(ninja.rope, &rope);
  EXPECT_TRUE(ninja.IsRope());
  ASSERT_NE(rope.Joint(), nullptr);
  // The anchor is a fixed point on the ninja, its hand, so it must not be worked out from wherever
  // the two bodies happened to meet.
  EXPECT_FALSE(rope.Joint()->autoConfigureConnectedAnchor);
  EXPECT_EQ(rope.Joint()->connectedAnchor, (engine::Vec2{0.0f, Rope::CONNECTED_ANCHOR_Y}));

  ninja.Body()->SetVelocity({4.0f, 0.0f});
  // Keeps the largest sideways distance over the whole run, since the rope may have swung back
  // towards the middle by the last frame.
  float widest = 0.0f;
  for (int frame = 0; frame < 50; ++frame) {
    Step();
    // The joint holds the ninja's hand, not its centre, so the anchor offset is added before
    // measuring the gap to the rope's end.
    const engine::Vec2 hand = ninja.Body()->Position() + engine::Vec2{0.0f, Rope::CONNECTED_ANCHOR_Y};
    const engine::Vec2 end = rope.Body()->Position();
    ASSERT_LT(std::hypot(hand.x - end.x, hand.y - end.y), 0.05f) << "frame " << frame;
    widest = std::max(widest, std::fabs(end.x - ROPE_A.x));
  }
  EXPECT_GT(widest, 0.5f) << "the rope swings with the ninja";
  EXPECT_LT(ninja.Body()->Position().y, ROPE_A.y) << "still hanging below the top";
}

TEST_F(RopeTest, AReleasedRopeCannotBeGrabbedForATenthOfASecond) {
  Rope& rope = RopeAt("RopeA");
  Ninja& ninja = SpawnNinja({ROPE_A.x, 5.9f}, false);
  Step();
  ASSERT_EQ(rope.FixedNinja(), &ninja);
  // Release has to clear three links: the rope's ninja, the joint and the ninja's own pointer to
  // the rope.
  ninja.DestroyRope();
  EXPECT_EQ(rope.FixedNinja(), nullptr);
  EXPECT_EQ(rope.Joint(), nullptr);
  EXPECT_EQ(ninja.rope, nullptr);
  EXPECT_FLOAT_EQ(rope.ropeTimer, Rope::ROPE_COOL_TIME);

  // Out and straight back in: still cooling.
  PutAway(ninja);
  // Only two steps pass between the release and this second touch, less than the cool-down, so the
  // touch must be ignored.
  Step();
  PutAtEnd(ninja, rope);
  Step();
  EXPECT_EQ(rope.FixedNinja(), nullptr);
  // Out, past the cool-down, back in.
  PutAway(ninja);
  // The cool-down runs out while the ninja is away, which shows that the timer counts down without
  // anyone touching the rope.
  StepSeconds(Rope::ROPE_COOL_TIME);
  EXPECT_LE(rope.ropeTimer, 0.0f);
  PutAtEnd(ninja, rope);
  Step();
  EXPECT_EQ(rope.FixedNinja(), &ninja);
}

TEST_F(RopeTest, ANinjaHoldingARopeIsNotCaughtByAnother) {
  Rope& first = RopeAt("RopeA");
  Rope& second = RopeAt("RopeB");
  Ninja& ninja = SpawnNinja({ROPE_A.x, 5.9f}, false);
  Step();
  ASSERT_EQ(first.FixedNinja(), &ninja);
  StepSeconds(0.2f);
  // The ninja is moved four units across while the first rope still holds it. RopeB has not been
  // grabbed or released here, so its own cool-down cannot be what refuses the ninja.
  PutAtEnd(ninja, second);
  Step();
  EXPECT_EQ(second.FixedNinja(), nullptr);
  EXPECT_EQ(second.Joint(), nullptr);
  EXPECT_EQ(ninja.rope, &first);
}

// The network view sits on the rope's root; its relay carries the grabbing end's state both ways.
TEST_F(RopeTest, TheRootsRelayStreamsTheGrabbingEnd) {
  Rope& rope = RopeAt("RopeA");
  auto* relay = rope.transform().Parent()->gameObject().GetComponent<RopeNetworkRelay>();
  ASSERT_NE(relay, nullptr);
  ASSERT_NE(rope.transform().Parent()->gameObject().GetComponent<platform::multiplayer::NetworkView>(), nullptr);
  const platform::multiplayer::MessageInfo info;

  // A stream built without values is for writing; one built from values, as further down, is for
  // reading.
  platform::multiplayer::NetworkStream written;
  relay->OnSerializeView(written, info);
  platform::multiplayer::ValueArray values = written.TakeWritten();
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(platform::multiplayer::AsVec2(values[0]), rope.Body()->Position());

  // The order matters: position first, then velocity. Both differ from the resting rope, so a
  // skipped read would be noticed.
  values = {platform::multiplayer::ToValue(engine::Vec2{11.0f, 6.0f}),
            platform::multiplayer::ToValue(engine::Vec2{1.5f, 0.0f})};
  platform::multiplayer::NetworkStream read(values);
  relay->OnSerializeView(read, info);
  EXPECT_EQ(rope.Body()->Position(), (engine::Vec2{11.0f, 6.0f}));
  EXPECT_EQ(rope.Body()->Velocity(), (engine::Vec2{1.5f, 0.0f}));

  // While ownership changes hands nothing is written or read.
  rope.isRequestingOwnership = true;
  platform::multiplayer::NetworkStream silent;
  relay->OnSerializeView(silent, info);
  EXPECT_EQ(silent.Count(), 0u);
  // The origin is far from the (11, 6) read earlier, so applying these values would clearly move
  // the rope.
  const platform::multiplayer::ValueArray elsewhere{platform::multiplayer::ToValue(engine::Vec2{0.0f, 0.0f}),
                                                    platform::multiplayer::ToValue(engine::Vec2{0.0f, 0.0f})};
  platform::multiplayer::NetworkStream ignored(elsewhere);
  relay->OnSerializeView(ignored, info);
  EXPECT_EQ(rope.Body()->Position(), (engine::Vec2{11.0f, 6.0f}));
}

TEST_F(RopeTest, AHangingLogNeverSinksMoreThanItsLimit) {
  engine::GameObject& log = map->transform().Find("Logs/Log")->gameObject();
  auto* body = log.GetComponent<engine::Rigidbody2D>();
  // Taken before the first step: the limit is measured from the log's starting height and is
  // already set once the map has loaded.
  const float start = body->Position().y;
  EXPECT_FLOAT_EQ(log.GetComponent<LogRope>()->minY, start - LogRope::SINK_LIMIT);
  Crate({22.0f, 5.0f}, {0.5f, 0.5f}).SetMass(10.0f);  // a heavy load lands on it
  float lowest = start;
  for (int frame = 0; frame < 150; ++frame) {
    Step();
    // Tracks the lowest point of the whole run, so a brief dip below the limit on impact fails
    // even if the log comes back up.
    lowest = std::min(lowest, body->Position().y);
  }
  EXPECT_GE(lowest, start - LogRope::SINK_LIMIT - 1e-4f);
  // Without this check a log that never moved would pass too; it must come to rest within 0.01 of
  // the limit.
  EXPECT_NEAR(body->Position().y, start - LogRope::SINK_LIMIT, 0.01f) << "it does give that much";
}

}  // namespace
}  // namespace game::testing
