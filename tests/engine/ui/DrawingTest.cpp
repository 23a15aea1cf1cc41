#include <algorithm>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::testing {
namespace {

// Drawing is checked on the pixels of a frame: 540 x 1110 with a black clear colour.
class DrawingTest : public UiTest {
 protected:
  DrawingTest() {
    AttachRenderer();
    E().OwnedModule<RenderModule>().clearColor = Color::Black();
  }
  // The pixel under a canvas point, rows counted from the top.
  Rgba8 PixelAt(Vec2 canvasPoint) {
    const Vec2 screen = ScreenOf(canvasPoint);
    return renderer->PixelAt(static_cast<int>(screen.x), HEIGHT - 1 - static_cast<int>(screen.y));
  }
};

TEST_F(DrawingTest, ARadialFillShowsTheSectorFromItsOriginClockwise) {
  Image* image = ui::CreateImage(*root, "Circle", {{0.5f, 0.5f}, {}, {800.0f, 800.0f}}, Color::White());
  image->type = ImageType::Filled;
  image->fillMethod = FillMethod::Radial360;
  image->fillOrigin = 2;  // from the top
  image->fillAmount = 0.25f;
  harness.Step();
  EXPECT_EQ(PixelAt({200.0f, 200.0f}).r, 255);  // top-right quarter: filled
  EXPECT_EQ(PixelAt({-200.0f, 200.0f}).r, 0);   // top-left: not yet
  EXPECT_EQ(PixelAt({200.0f, -200.0f}).r, 0);   // bottom-right: not yet
  image->fillClockwise = false;
  harness.Step();
  EXPECT_EQ(PixelAt({-200.0f, 200.0f}).r, 255);
  EXPECT_EQ(PixelAt({200.0f, 200.0f}).r, 0);
  image->fillAmount = 0.0f;
  harness.Step();
  EXPECT_EQ(PixelAt({-200.0f, 200.0f}).r, 0);
}

TEST_F(DrawingTest, AHorizontalFillShowsPartOfTheWidthFromItsOrigin) {
  Image* image = ui::CreateImage(*root, "Bar", {{0.5f, 0.5f}, {}, {1000.0f, 100.0f}}, Color(1.0f, 0.0f, 0.0f));
  image->type = ImageType::Filled;
  image->fillMethod = FillMethod::Horizontal;
  image->fillAmount = 0.4f;
  harness.Step();
  EXPECT_EQ(PixelAt({-400.0f, 0.0f}).r, 255);
  EXPECT_EQ(PixelAt({0.0f, 0.0f}).r, 0);
  image->fillOrigin = 1;
  harness.Step();
  EXPECT_EQ(PixelAt({400.0f, 0.0f}).r, 255);
  EXPECT_EQ(PixelAt({-400.0f, 0.0f}).r, 0);
}

TEST_F(DrawingTest, GroupsFadeAndMasksClipWhatIsUnderThem) {
  GameObject* group = ui::CreateElement(*root, "Group", {{0.5f, 0.5f}, {}, {600.0f, 600.0f}});
  group->AddComponent<CanvasGroup>()->alpha = 0.5f;
  group->AddComponent<RectMask>();
  ui::CreateImage(*group, "Wide", {{0.5f, 0.5f}, {}, {1200.0f, 200.0f}}, Color::White());
  harness.Step();
  EXPECT_NEAR(PixelAt({0.0f, 0.0f}).r, 128, 1);
  EXPECT_EQ(PixelAt({500.0f, 0.0f}).r, 0);  // outside the mask
}

TEST_F(DrawingTest, TextIsDrawnInItsColourAndPlayersTextIsLiteral) {
  Text* label = ui::CreateText(*root, "Label", {{0.5f, 0.5f}, {}, {1400.0f, 300.0f}}, "<color=#00FF00>닌자</color>",
                               150, Color(1.0f, 0.0f, 0.0f));
  harness.Step();
  int green = 0, red = 0;
  for (int y = 0; y < HEIGHT; ++y) {
    for (int x = 0; x < WIDTH; ++x) {
      const Rgba8 p = renderer->PixelAt(x, y);
      green += p.g > 200 && p.r < 50 ? 1 : 0;
      red += p.r > 200 && p.g < 50 ? 1 : 0;
    }
  }
  EXPECT_GT(green, 200);  // the coloured run
  EXPECT_EQ(red, 0);
  const TextLayout shown = label->LastLayout();
  ASSERT_EQ(shown.pieces.size(), 1u);
  EXPECT_EQ(shown.pieces[0].text, "닌자");
  label->SetLiteral("<color=#00FF00>닌자</color>");
  harness.Step();
  std::string drawn;
  for (const TextPiece& piece : label->LastLayout().pieces) drawn += piece.text;
  EXPECT_EQ(drawn, "<color=#00FF00>닌자</color>");
}

// The red channel of the frame inside the box of lit pixels, row by row.
std::vector<std::vector<int>> LitPicture(Renderer& renderer, int width, int height) {
  int left = width, right = -1, top = height, bottom = -1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (renderer.PixelAt(x, y).r == 0) continue;
      left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  std::vector<std::vector<int>> rows;
  for (int y = top; y <= bottom; ++y) {
    std::vector<int>& row = rows.emplace_back();
    for (int x = left; x <= right; ++x) row.push_back(renderer.PixelAt(x, y).r);
  }
  return rows;
}

TEST_F(DrawingTest, TextLooksTheSameAtEveryFractionalPlace) {
  // Thin strokes (the short bar of "ㅏ") vanished when a row of glyph texels was skipped at
  // some sub-pixel places; the picture must only move by whole pixels.
  Text* label = ui::CreateText(*root, "Label", {{0.5f, 0.5f}, {}, {1400.0f, 300.0f}}, "과녁 미나", 50);
  auto* rect = label->GetComponent<RectTransform>();
  harness.Step();
  const auto reference = LitPicture(*renderer, WIDTH, HEIGHT);
  ASSERT_FALSE(reference.empty());
  const float unitsPerPixel = 1440.0f / static_cast<float>(WIDTH);
  for (float fraction = 0.05f; fraction < 1.0f; fraction += 0.1f) {
    rect->anchoredPosition = {fraction * unitsPerPixel, fraction * unitsPerPixel};
    harness.Step();
    EXPECT_EQ(LitPicture(*renderer, WIDTH, HEIGHT), reference) << "moved by " << fraction << " px";
  }
}

}  // namespace
}  // namespace engine::testing
