#include <gtest/gtest.h>

#include "engine/render/Rasterizer.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// A 4 x 2 texture: top row red, green, blue, white; bottom row half-transparent black.
Texture SmallTexture() {
  Bitmap image(4, 2);
  const std::uint32_t top[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
  for (int x = 0; x < 4; ++x) {
    image.Row(0)[x] = top[x];
    image.Row(1)[x] = 0x80000000u;  // premultiplied: black at half alpha
  }
  return Texture(image);
}

Rgba8 At(const Renderer& renderer, int x, int yFromTop) { return renderer.PixelAt(x, yFromTop); }

TEST(Renderer, AlignedQuadsMapTexelsToPixelsAndMirror) {
  Renderer renderer(8, 4);
  renderer.BeginFrame(Color::FromBytes(0, 0, 100));
  const Texture texture = SmallTexture();
  // Screen y runs up: the quad covers rows 0-1 from the top (y 2..4).
  renderer.DrawQuad(texture, {}, {Vec2{0, 2}, Vec2{4, 2}, Vec2{4, 4}, Vec2{0, 4}}, Color::White());
  EXPECT_EQ(At(renderer, 0, 0).r, 255);
  EXPECT_EQ(At(renderer, 1, 0).g, 255);
  EXPECT_EQ(At(renderer, 2, 0).b, 255);
  // Half black over the clear blue.
  EXPECT_EQ(At(renderer, 0, 1).b, 50);
  // Mirrored: the corners' order runs right to left.
  renderer.DrawQuad(texture, {}, {Vec2{8, 2}, Vec2{4, 2}, Vec2{4, 4}, Vec2{8, 4}}, Color::White());
  EXPECT_EQ(At(renderer, 7, 0).r, 255);
  EXPECT_EQ(At(renderer, 4, 0).r, 255);
  EXPECT_EQ(At(renderer, 4, 0).g, 255);
  // Outside the quads the clear colour stays.
  EXPECT_EQ(At(renderer, 0, 3).b, 100);
}

TEST(Renderer, ColourTintsAndFadesTexels) {
  Renderer renderer(2, 2);
  renderer.BeginFrame(Color::Black());
  renderer.FillQuad({Vec2{0, 0}, Vec2{2, 0}, Vec2{2, 2}, Vec2{0, 2}}, Color(1.0f, 0.0f, 0.0f, 0.5f));
  EXPECT_NEAR(At(renderer, 0, 0).r, 128, 1);
  EXPECT_EQ(At(renderer, 0, 0).g, 0);
  Bitmap white(1, 1, 0xFFFFFFFFu);
  renderer.DrawQuad(Texture(white), {}, {Vec2{0, 0}, Vec2{2, 0}, Vec2{2, 2}, Vec2{0, 2}},
                    Color(0.0f, 1.0f, 0.0f, 1.0f));
  EXPECT_EQ(At(renderer, 1, 1).g, 255);
  EXPECT_EQ(At(renderer, 1, 1).r, 0);
}

TEST(Renderer, RotatedQuadsCoverTheirAreaAndSharedEdgesBlendOnce) {
  Renderer renderer(20, 20);
  renderer.BeginFrame(Color::Black());
  // A diamond (a square turned 45 degrees) around the centre.
  const Quad diamond{Vec2{10, 2}, Vec2{18, 10}, Vec2{10, 18}, Vec2{2, 10}};
  renderer.FillQuad(diamond, Color::White());
  EXPECT_EQ(At(renderer, 10, 10).r, 255);
  EXPECT_EQ(At(renderer, 1, 1).r, 0);
  EXPECT_EQ(At(renderer, 18, 1).r, 0);

  // Two triangles sharing a diagonal at half alpha: no pixel along it is darker or lighter.
  renderer.BeginFrame(Color::Black());
  const Texture white(Bitmap(1, 1, 0xFFFFFFFFu));
  const Quad square{Vec2{0, 0}, Vec2{20, 0}, Vec2{20, 20}, Vec2{0, 20}};
  renderer.DrawQuadPiece(white, {}, square, {Vec2{0, 0}, Vec2{20, 0}, Vec2{20, 20}}, Color(1, 1, 1, 0.5f));
  renderer.DrawQuadPiece(white, {}, square, {Vec2{0, 0}, Vec2{20, 20}, Vec2{0, 20}}, Color(1, 1, 1, 0.5f));
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) ASSERT_NEAR(At(renderer, x, y).r, 128, 1) << x << "," << y;
  }
}

TEST(Renderer, ClipsNestAndRestore) {
  Renderer renderer(10, 10);
  renderer.BeginFrame(Color::Black());
  renderer.PushClip({0, 0, 6, 6});
  renderer.PushClip({4, 4, 6, 6});
  renderer.FillQuad({Vec2{0, 0}, Vec2{10, 0}, Vec2{10, 10}, Vec2{0, 10}}, Color::White());
  EXPECT_EQ(At(renderer, 5, 5).r, 255);  // inside both (screen 5, 4 from the bottom)
  EXPECT_EQ(At(renderer, 2, 8).r, 0);    // inside the outer only
  EXPECT_EQ(At(renderer, 8, 2).r, 0);    // inside neither
  renderer.PopClip();
  renderer.PopClip();
  renderer.FillQuad({Vec2{0, 0}, Vec2{10, 0}, Vec2{10, 10}, Vec2{0, 10}}, Color::White());
  EXPECT_EQ(At(renderer, 8, 2).r, 255);
}

TEST(Renderer, LargeTexturesDrawnSmallUseAnAveragedLevel) {
  // A checkerboard of single pixels drawn at a quarter size reads as grey, not as one of
  // its colours picked by skipping pixels.
  Bitmap board(64, 64);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) board.Row(y)[x] = ((x + y) % 2 == 0) ? 0xFFFFFFFFu : 0xFF000000u;
  }
  const Texture texture(board);
  Renderer renderer(16, 16);
  renderer.BeginFrame(Color::Black());
  renderer.DrawQuad(texture, {}, {Vec2{0, 0}, Vec2{16, 0}, Vec2{16, 16}, Vec2{0, 16}}, Color::White());
  EXPECT_NEAR(At(renderer, 8, 8).r, 128, 2);
}

TEST(Bitmap, PremultipliedPixelsRoundTrip) {
  const Rgba8 c = Unpremultiply(Color(1.0f, 0.5f, 0.0f, 0.5f).ToPremultipliedArgb());
  EXPECT_EQ(c.a, 128);
  EXPECT_NEAR(c.r, 255, 1);
  EXPECT_NEAR(c.g, 128, 2);
  EXPECT_EQ(c.b, 0);
}

}  // namespace
}  // namespace engine
