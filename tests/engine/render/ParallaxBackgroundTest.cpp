#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/ParallaxBackground.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/WorldFixture.h"

namespace engine::testing {
namespace {

// A green picture of 20 x 40 texels (half as wide as high, as the stage backdrops) over a
// black clear colour, shown by a follow camera confined to a stage of 60 x 18
// units; the view is 9.8 units high.
class ParallaxBackgroundTest : public WorldTest {
 protected:
  ParallaxBackgroundTest() {
    Bitmap image(20, 40);
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 20; ++x) image.Row(y)[x] = 0xFF00FF00u;
    }
    renderer.Textures().Put("picture.png", std::make_shared<Texture>(image));
    E().Resources().SetLoader<Sprite>([](const std::string& path) -> std::shared_ptr<Sprite> {
      if (path != "Backgrounds/Picture") return nullptr;
      auto sprite = std::make_shared<Sprite>();
      sprite->texturePath = "picture.png";
      sprite->w = 20;
      sprite->h = 40;
      return sprite;
    });
    follow = camera->gameObject().AddComponent<FollowCamera>();
    target = E().CreateObject("Target");
    follow->target = target;
    follow->orthographicSize = 4.9f;
    follow->SetConfiner({{0.0f, 0.0f}, {60.0f, 0.0f}, {60.0f, 18.0f}, {0.0f, 18.0f}});
    background = E().CreateObject("Backdrop")->AddComponent<ParallaxBackground>();
    background->spritePath = "Backgrounds/Picture";
  }

  void ShowTarget(Vec2 at) {
    target->transform().SetPosition({at.x, at.y, 0.0f});
    harness.Step();
  }
  Vec2 CameraAt() const { return camera->transform().Position().XY(); }
  Vec2 PictureCentre() const { return background->Placement(*camera, 0.5f).Center(); }

  // Pixels of the frame the picture does not reach (where its edge has come into view).
  int PixelsOutsideThePicture() const {
    int count = 0;
    for (int y = 0; y < renderer.Height(); ++y) {
      for (int x = 0; x < renderer.Width(); ++x) {
        const Rgba8 pixel = renderer.PixelAt(x, y);
        if (!(pixel.r == 0 && pixel.g == 255 && pixel.b == 0)) ++count;
      }
    }
    return count;
  }

  FollowCamera* follow;
  GameObject* target;
  ParallaxBackground* background;
};

TEST_F(ParallaxBackgroundTest, ThePictureFillsTheViewAndNoEdgeShowsAnywhereInTheBounds) {
  struct Screen {
    int width, height;
  };
  const Screen screens[] = {{54, 111}, {160, 90}, {100, 100}, {30, 200}};
  const Vec2 places[] = {{0.0f, 0.0f}, {60.0f, 0.0f}, {60.0f, 18.0f}, {0.0f, 18.0f}, {30.0f, 9.0f}, {17.0f, 4.0f}};
  for (const float parallax : {0.0f, 0.2f, 1.0f}) {
    background->parallax = parallax;
    for (const Screen& screen : screens) {
      renderer.Resize(screen.width, screen.height);
      for (const Vec2 place : places) {
        ShowTarget(place);
        EXPECT_EQ(PixelsOutsideThePicture(), 0)
            << "parallax " << parallax << ", " << screen.width << " x " << screen.height << ", camera at "
            << CameraAt().x << ", " << CameraAt().y;
      }
    }
  }
}

TEST_F(ParallaxBackgroundTest, ItSlidesByTheFactorWhereItHasRoomAndMoreSlowlyWhereItHasNot) {
  renderer.Resize(54, 111);
  // Bounds that give the camera only a little travel: the picture follows 0.2 of the motion.
  follow->SetConfiner({{0.0f, 0.0f}, {6.0f, 0.0f}, {6.0f, 11.0f}, {0.0f, 11.0f}});
  ShowTarget({0.0f, 0.0f});
  const Vec2 cameraBefore = CameraAt();
  const Vec2 offsetBefore = PictureCentre() - cameraBefore;
  ShowTarget({6.0f, 11.0f});
  const Vec2 moved = CameraAt() - cameraBefore;
  ASSERT_GT(moved.x, 0.5f);
  ASSERT_GT(moved.y, 0.5f);
  const Vec2 slid = (PictureCentre() - CameraAt()) - offsetBefore;  // on screen, in world units
  EXPECT_NEAR(slid.x, -0.2f * moved.x, 1e-4f);
  EXPECT_NEAR(slid.y, -0.2f * moved.y, 1e-4f);
  // Centred bounds: the picture is centred on them.
  ShowTarget({3.0f, 5.5f});
  EXPECT_TRUE(NearlyEqual(PictureCentre(), {3.0f, 5.5f}));

  // A stage far wider than the picture's room: from one end to the other the picture crosses
  // exactly its room, so its left edge meets the view's left side at the left end.
  follow->SetConfiner({{0.0f, 0.0f}, {60.0f, 0.0f}, {60.0f, 18.0f}, {0.0f, 18.0f}});
  ShowTarget({0.0f, 0.0f});
  const float viewHalfWidth = camera->orthographicSize * camera->Aspect();
  const WorldBounds left = background->Placement(*camera, 0.5f);
  EXPECT_NEAR(left.min.x, CameraAt().x - viewHalfWidth, 1e-4f);
  ShowTarget({60.0f, 0.0f});
  EXPECT_NEAR(background->Placement(*camera, 0.5f).max.x, CameraAt().x + viewHalfWidth, 1e-4f);
  // In between it keeps sliding in proportion instead of resting against its edge.
  ShowTarget({15.0f, 0.0f});
  const float room = left.Size().x * 0.5f - viewHalfWidth;
  const float travel = 30.0f - viewHalfWidth;
  EXPECT_NEAR(PictureCentre().x - CameraAt().x, (30.0f - CameraAt().x) * room / travel, 1e-4f);
}

TEST_F(ParallaxBackgroundTest, WithoutBoundsItFollowsItsObjectAndStopsBeforeItsEdge) {
  follow->ClearConfiner();
  renderer.Resize(54, 111);
  background->transform().SetPosition({5.0f, 0.0f, 0.0f});
  ShowTarget({5.0f, 0.0f});
  EXPECT_TRUE(NearlyEqual(PictureCentre(), {5.0f, 0.0f}));
  ShowTarget({5.5f, 0.0f});
  EXPECT_NEAR(PictureCentre().x - CameraAt().x, -0.1f, 1e-4f);
  ShowTarget({500.0f, -300.0f});  // far away: held at its edge, still covering the view
  EXPECT_EQ(PixelsOutsideThePicture(), 0);
}

TEST_F(ParallaxBackgroundTest, ItTintsThePictureAndBadDataIsReportedOnce) {
  std::vector<std::string> errors;
  ScopedLogSink sink([&](const LogRecord& record) {
    if (record.level == LogLevel::Error) errors.push_back(record.text);
  });
  GameObject* object = E().CreateObject("FromData");
  E().BeginConstruction();
  auto* tinted = object->AddComponent<ParallaxBackground>();
  tinted->spritePath = "Backgrounds/Picture";
  tinted->colorText = "#808080FF";
  tinted->parallax = 1.5f;
  tinted->sortingOrder = 1;  // over the fixture's picture
  E().EndConstruction();
  EXPECT_FLOAT_EQ(tinted->parallax, 1.0f);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("parallax"), std::string::npos);
  harness.Step();
  EXPECT_NEAR(At({0.0f, 0.0f}).g, 128, 1);
  EXPECT_EQ(At({0.0f, 0.0f}).r, 0);

  // An unknown picture draws nothing and is reported once, not every frame.
  tinted->spritePath = "Backgrounds/Nowhere";
  harness.Step(3);
  EXPECT_EQ(At({0.0f, 0.0f}).g, 255);  // the fixture's picture shows again
  const auto mentions = std::count_if(errors.begin(), errors.end(), [](const std::string& e) {
    return e.find("Backgrounds/Nowhere") != std::string::npos;
  });
  EXPECT_GE(mentions, 1);
  EXPECT_LE(mentions, 2);  // the cache's line and the component's
}

}  // namespace
}  // namespace engine::testing
