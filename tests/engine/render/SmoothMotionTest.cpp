#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/FollowCamera.h"
#include "tests/engine/render/WorldFixture.h"

namespace engine::testing {
namespace {

// Runs `move` during the Update of frame `frame`, as game code teleporting something would.
class MoveOnFrame : public Component {
 public:
  MoveOnFrame(std::int64_t frame, std::function<void()> move) : frame_(frame), move_(std::move(move)) {}
  void Update() override {
    if (Time::FrameCount() == frame_) move_();
  }

 private:
  std::int64_t frame_;
  std::function<void()> move_;
};

// Frames are 1/60 s and physics steps 1/50 s, so some frames run no step. At 12 units a second
// a body covers 2 pixels a frame (2.4 a step).
class SmoothMotionTest : public WorldTest {
 protected:
  static constexpr float SPEED = 12.0f;  // units per second
  static constexpr int PIXELS_PER_FRAME = 2;

  // A 2-unit square body sliding right without gravity.
  Rigidbody2D* Slider(const char* name, Vec2 at, Color color) {
    SpriteRenderer* sprite = Square(name, at, color);
    auto* body = sprite->gameObject().AddComponent<Rigidbody2D>();
    body->SetGravityScale(0.0f);
    body->SetVelocity({SPEED, 0.0f});
    return body;
  }
  // The first column of pixel row `row` with much of `channel` (0 red, 1 green, 2 blue); -1 if none.
  int LeftEdge(int row, int channel) const {
    for (int x = 0; x < renderer.Width(); ++x) {
      const Rgba8 pixel = renderer.PixelAt(x, row);
      const int value = channel == 0 ? pixel.r : channel == 1 ? pixel.g : pixel.b;
      if (value > 127) return x;
    }
    return -1;
  }
  // Steps `frames` frames and gives the left edge in `row` after each; also notes whether frames
  // with and without a physics step both occurred.
  std::vector<int> Edges(int frames, int row, int channel) {
    std::vector<int> edges;
    for (int i = 0; i < frames; ++i) {
      const std::int64_t before = E().GetClock().fixedStepCount;
      harness.Step();
      const std::int64_t steps = E().GetClock().fixedStepCount - before;
      (steps == 0 ? sawFrameWithoutStep : sawFrameWithStep) = true;
      edges.push_back(LeftEdge(row, channel));
    }
    return edges;
  }
  static std::vector<int> Differences(const std::vector<int>& edges) {
    std::vector<int> steps;
    for (std::size_t i = 1; i < edges.size(); ++i) steps.push_back(edges[i] - edges[i - 1]);
    return steps;
  }

  bool sawFrameWithoutStep = false;
  bool sawFrameWithStep = false;
};

TEST_F(SmoothMotionTest, ABodyAtConstantSpeedMovesTheSamePixelsEveryFrame) {
  Rigidbody2D* body = Slider("Body", {-3.5f, 0.0f}, Color(1, 0, 0));
  harness.Step(3);
  const std::vector<int> edges = Edges(25, 50, 0);
  EXPECT_TRUE(sawFrameWithoutStep && sawFrameWithStep);
  EXPECT_EQ(Differences(edges), std::vector<int>(24, PIXELS_PER_FRAME));
  // Game code still reads the stepped placement, which is ahead of the drawn one.
  EXPECT_EQ(body->transform().Position().XY(), body->Position());
  EXPECT_GE(body->transform().Position().x, body->transform().DrawnPosition().x);
}

TEST_F(SmoothMotionTest, TheFollowingCameraMovesWithTheDrawnBody) {
  auto* follow = camera->gameObject().AddComponent<FollowCamera>();
  Rigidbody2D* body = Slider("Body", {0.0f, 0.0f}, Color(1, 0, 0));
  follow->target = &body->gameObject();
  Square("Still", {2.0f, 3.0f}, Color(0, 1, 0));
  harness.Step(3);
  std::vector<int> bodyEdges;
  std::vector<int> stillEdges;
  for (int i = 0; i < 24; ++i) {
    harness.Step();
    bodyEdges.push_back(LeftEdge(50, 0));
    stillEdges.push_back(LeftEdge(20, 1));
  }
  EXPECT_EQ(Differences(bodyEdges), std::vector<int>(23, 0));  // held in the middle of the view
  EXPECT_EQ(bodyEdges.front(), 40);
  EXPECT_EQ(Differences(stillEdges), std::vector<int>(23, -PIXELS_PER_FRAME));
}

// A move from outside the physics step is drawn at once: the frame shows the new place, and
// the frames after go on from there rather than sliding over from the old one.
TEST_F(SmoothMotionTest, ATeleportIsDrawnAtOnce) {
  struct Case {
    const char* name;
    std::function<void(Rigidbody2D&, Vec2)> teleport;
  };
  const Case cases[] = {
      {"through the body", [](Rigidbody2D& body, Vec2 to) { body.SetPosition(to); }},
      {"through the transform",
       [](Rigidbody2D& body, Vec2 to) {
         body.transform().SetPosition({to.x, to.y, 0.0f});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rigidbody2D* body = Slider("Body", {-3.5f, 0.0f}, Color(1, 0, 0));
    const std::int64_t frame = Time::FrameCount() + 6;
    // To x = 1.5: the square's left edge lies on column 55.
    body->gameObject().AddComponent<MoveOnFrame>(frame, [body, &c] { c.teleport(*body, {1.5f, 0.0f}); });
    harness.Step(5);
    EXPECT_LT(LeftEdge(50, 0), 30);
    const std::vector<int> edges = Edges(6, 50, 0);
    EXPECT_EQ(edges[0], 55);
    for (std::size_t i = 1; i < edges.size(); ++i) {
      EXPECT_GE(edges[i], edges[i - 1]);
      EXPECT_LE(edges[i], edges[i - 1] + 3);
    }
    Destroy(&body->gameObject());
    harness.Step();
  }
}

TEST_F(SmoothMotionTest, ACameraTargetSwitchIsDrawnAtOnce) {
  auto* follow = camera->gameObject().AddComponent<FollowCamera>();
  Rigidbody2D* mover = Slider("Mover", {0.0f, 0.0f}, Color(1, 0, 0));
  SpriteRenderer* still = Square("Still", {30.0f, 20.0f}, Color(0, 1, 0));
  follow->target = &mover->gameObject();
  const std::int64_t frame = Time::FrameCount() + 5;
  camera->gameObject().AddComponent<MoveOnFrame>(frame, [follow, still] { follow->target = &still->gameObject(); });
  harness.Step(4);
  EXPECT_EQ(LeftEdge(50, 0), 40);
  harness.Step();
  EXPECT_EQ(LeftEdge(50, 1), 40);  // the new target in the middle of the view
  EXPECT_EQ(camera->transform().DrawnPosition(), camera->transform().Position());
}

}  // namespace
}  // namespace engine::testing
