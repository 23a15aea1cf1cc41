#include <filesystem>

#include "engine/animation/AnimationController.h"
#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/sprites/Sprite.h"
#include "tests/engine/render/WorldFixture.h"

namespace engine::testing {
namespace {

TEST_F(WorldTest, SortingOrderThenDepthThenEnablingDecideWhatIsOnTop) {
  Square("HighOrder", {0, 0}, Color(1, 0, 0), 2.0f, 5);
  Square("Low", {0, 0}, Color(0, 1, 0), 2.0f, 0);
  harness.Step();
  EXPECT_EQ(At({0.1f, 0.1f}).r, 255);
  // Same order: nearer (smaller z) covers farther; same depth: the later one.
  Square("Far", {3, 3}, Color(0, 0, 1), 2.0f, 0, 2.0f);
  Square("Near", {3, 3}, Color(1, 1, 0), 2.0f, 0, 0.0f);
  Square("Later", {-3, -3}, Color(0, 1, 1), 2.0f, 0);
  Square("Latest", {-3, -3}, Color(1, 0, 1), 2.0f, 0);
  harness.Step();
  EXPECT_EQ(At({3.1f, 3.1f}).b, 0);
  EXPECT_EQ(At({3.1f, 3.1f}).g, 255);
  EXPECT_EQ(At({-2.9f, -2.9f}).r, 255);
  EXPECT_EQ(At({-2.9f, -2.9f}).g, 0);
}

TEST_F(WorldTest, SpritesTakeTheCameraTransformScaleAndColourAlpha) {
  camera->transform().SetPosition({2.0f, 0.0f, -10.0f});  // the view moves right: things move left
  SpriteRenderer* square = Square("Square", {2.0f, 0.0f}, Color(1, 1, 1, 0.5f), 1.0f);
  square->transform().SetLocalScale({2.0f, 1.0f});
  harness.Step();
  EXPECT_NEAR(At({0.9f, 0.0f}).r, 128, 1);  // 2 units wide around the screen centre
  EXPECT_EQ(At({1.1f, 0.0f}).r, 0);
  EXPECT_EQ(At({0.0f, 0.6f}).r, 0);  // 1 unit high
  // The dissolve amount fades it out completely.
  square->material.SetFloat(Material::DISSOLVE_AMOUNT, 1.0f);
  harness.Step();
  EXPECT_EQ(At({0.0f, 0.0f}).r, 0);
}

class SheetTest : public WorldTest {
 protected:
  // A 4 x 2 pixel image: left half red, right half green; sprites cut from it.
  SheetTest() {
    Bitmap image(4, 2);
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 4; ++x) image.Row(y)[x] = x < 2 ? 0xFFFF0000u : 0xFF00FF00u;
    }
    renderer.Textures().Put("sheet.png", std::make_shared<Texture>(image));
  }
  std::shared_ptr<Sprite> Cut(int x, Vec2 pivot) {
    auto sprite = std::make_shared<Sprite>();
    sprite->texturePath = "sheet.png";
    sprite->x = x;
    sprite->w = 2;
    sprite->h = 2;
    sprite->pivot = pivot;
    sprite->pixelsPerUnit = 1.0f;  // 2 x 2 units
    return sprite;
  }
};

TEST_F(SheetTest, ASpriteDrawsItsRectAtItsPivotAndMirrorsAboutIt) {
  auto* sprite = E().CreateObject("Sprite")->AddComponent<SpriteRenderer>();
  sprite->sprite = Cut(0, {0.0f, 0.0f});  // the red half, pivot bottom-left
  harness.Step();
  EXPECT_EQ(At({1.0f, 1.0f}).r, 255);
  EXPECT_EQ(At({-1.0f, 1.0f}).r, 0);
  sprite->flipX = true;  // now it hangs to the left of the pivot
  harness.Step();
  EXPECT_EQ(At({-1.0f, 1.0f}).r, 255);
  EXPECT_EQ(At({1.0f, 1.0f}).r, 0);
  sprite->sprite = Cut(2, {0.5f, 0.5f});  // the green half, centred
  sprite->flipX = false;
  sprite->flipY = true;
  harness.Step();
  EXPECT_EQ(At({0.5f, 0.5f}).g, 255);
  EXPECT_EQ(At({0.5f, 0.5f}).r, 0);
}

TEST_F(SheetTest, AnAnimatorOnTheObjectDecidesTheFrame) {
  // A controller of one looping state: red, then green, at two frames a second.
  auto controller = std::make_shared<AnimationController>();
  controller->path = "Animations/Blink";
  AnimatorState blink;
  blink.name = "Blink";
  blink.frames = {Cut(0, {0.5f, 0.5f}), Cut(2, {0.5f, 0.5f})};
  blink.frameRate = 2.0f;
  controller->states.push_back(blink);
  E().Resources().SetLoader<AnimationController>([controller](const std::string&) { return controller; });
  GameObject* object = E().CreateObject("Blinker");
  auto* sprite = object->AddComponent<SpriteRenderer>();
  sprite->sprite = Cut(2, {0.5f, 0.5f});  // what it shows without the animator
  auto* animator = object->AddComponent<Animator>();
  ASSERT_TRUE(animator->SetController("Animations/Blink"));
  harness.Step();
  EXPECT_EQ(At({0.0f, 0.0f}).r, 255);
  harness.StepSeconds(0.5f);
  EXPECT_EQ(At({0.0f, 0.0f}).g, 255);
  EXPECT_EQ(At({0.0f, 0.0f}).r, 0);
  animator->SetEnabled(false);
  harness.StepSeconds(0.5f);
  EXPECT_EQ(At({0.0f, 0.0f}).g, 255);  // its own sprite again
}

TEST_F(WorldTest, AnUnknownSpritePathIsReportedOnceAndDrawsTheSolidRectangle) {
  std::vector<std::string> errors;
  ScopedLogSink sink([&](const LogRecord& record) {
    if (record.level == LogLevel::Error) errors.push_back(record.text);
  });
  SpriteRenderer* sprite = Square("Ghost", {0, 0}, Color(1, 1, 1), 1.0f);
  sprite->spritePath = "Sprites/Nowhere#Nothing";
  harness.Step(3);
  const auto mentions = std::count_if(errors.begin(), errors.end(), [](const std::string& e) {
    return e.find("Sprites/Nowhere#Nothing") != std::string::npos;
  });
  EXPECT_GE(mentions, 1);
  EXPECT_LE(mentions, 2);  // the cache's line and the renderer's, not one per frame
  EXPECT_EQ(At({0.0f, 0.0f}).r, 255);
}

TEST_F(WorldTest, ColourTextsFromDataAreReadWhenTheObjectWakes) {
  GameObject* object = E().CreateObject("Data");
  E().BeginConstruction();
  auto* sprite = object->AddComponent<SpriteRenderer>();
  sprite->colorText = "#00FF0080";
  E().EndConstruction();
  EXPECT_EQ(sprite->color, Color::FromBytes(0, 255, 0, 128));
}

}  // namespace
}  // namespace engine::testing
