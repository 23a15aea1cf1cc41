#include <gtest/gtest.h>

#include <cstring>

#include "engine/headless/HeadlessHarness.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/engine/physics/Expectations.h"

namespace engine {
namespace {

// A small pile of boxes and balls tumbling down steps, with pushes at fixed frames; the
// trajectory of every body as raw bits.
std::vector<std::uint32_t> TumblingPile() {
  HeadlessHarness harness;  // 60 frames per second, so frames and fixed steps interleave
  Engine& engine = harness.GetEngine();
  for (int i = 0; i < 6; ++i) {
    auto* step = engine.CreateObject("step")->AddComponent<BoxCollider2D>();
    step->transform().SetPosition({static_cast<float>(i) * 2.0f, -static_cast<float>(i), 0.0f});
    step->transform().SetRotation(static_cast<float>(i) * 3.0f);
    step->size = {2.0f, 0.5f};
  }
  std::vector<Rigidbody2D*> bodies;
  for (int i = 0; i < 12; ++i) {
    GameObject* object = engine.CreateObject("body");
    object->transform().SetPosition({0.3f * static_cast<float>(i % 4), 2.0f + static_cast<float>(i), 0.0f});
    engine.BeginConstruction();
    bodies.push_back(object->AddComponent<Rigidbody2D>());
    if (i % 2 == 0)
      object->AddComponent<BoxCollider2D>()->size = {0.6f, 0.6f};
    else
      object->AddComponent<CircleCollider2D>()->radius = 0.3f;
    engine.EndConstruction();
  }
  std::vector<std::uint32_t> trace;
  for (int frame = 1; frame <= 300; ++frame) {
    if (frame % 50 == 0) bodies[static_cast<std::size_t>(frame / 50)]->AddForce({3.0f, 4.0f}, ForceMode2D::Impulse);
    harness.Step(1);
    for (Rigidbody2D* body : bodies) {
      const Vec2 p = body->Position();
      const float r = body->Rotation();
      for (float value : {p.x, p.y, r}) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        trace.push_back(bits);
      }
    }
  }
  return trace;
}

TEST(DeterminismTest, TheSameInputsGiveTheSameTrajectoryBitForBit) {
  const auto first = TumblingPile();
  const auto second = TumblingPile();
  ASSERT_EQ(first.size(), second.size());
  EXPECT_TRUE(first == second);
  // ...and the trajectory kept beside the test: a change that moves the physics fails here.
  const std::string_view bits(reinterpret_cast<const char*>(first.data()), first.size() * sizeof first[0]);
  testing::ExpectKept("DeterminismTest.expected", "trajectory_hash", testing::HashBytes(bits));
}

}  // namespace
}  // namespace engine
