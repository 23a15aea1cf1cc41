/*
 * Checks how styled runs become placed pieces, lines and finally pixels. Most tests go through
 * Lay, which parses markup with the base style and lays it out in a box, and then read line
 * counts, widths and piece positions. Widths are compared with those of another layout of known
 * text instead of fixed numbers, so the checks do not depend on the glyph widths of one font. The
 * last two tests render an image and ask for a font that does not exist.
 */
#include <gtest/gtest.h>

#include "engine/text/TextLayout.h"

namespace engine {
namespace {

constexpr TextStyle BASE{40.0f, Color{1, 1, 1, 1}, false};

// The tests rely on a width of 0 meaning no wrapping: they take the contentWidth of such a layout
// as the natural width of the text.
TextLayout Lay(const std::string& markup, float width = 0.0f, TextAnchor alignment = TextAnchor::UpperLeft,
               float height = 0.0f) {
  TextLayoutSettings settings;
  settings.width = width;
  settings.height = height;
  settings.alignment = alignment;
  return LayoutText(ParseRichText(markup, BASE), settings);
}

// Joins the pieces of one line, counted from 0. An empty line and a line past the end both give an
// empty string, so LineCount has to be checked as well.
std::string Line(const TextLayout& layout, int line) {
  std::string text;
  for (const TextPiece& piece : layout.pieces) {
    if (piece.line == line) text += piece.text;
  }
  return text;
}

TEST(TextLayout, LineBreaksComeFromTheTextAndFromTheBoxWidth) {
  const TextLayout explicitBreaks = Lay("첫째 줄\n둘째 줄\n\n넷째");
  ASSERT_EQ(explicitBreaks.LineCount(), 4);
  EXPECT_EQ(Line(explicitBreaks, 1), "둘째 줄");
  EXPECT_EQ(Line(explicitBreaks, 2), "");

  const float wordWidth = Lay("닌자").contentWidth;
  // Room for two words and a half: the third goes to the next line, without its space.
  const TextLayout wrapped = Lay("닌자 닌자 닌자", wordWidth * 2.5f + 20.0f);
  ASSERT_EQ(wrapped.LineCount(), 2);
  EXPECT_EQ(Line(wrapped, 0), "닌자 닌자");
  EXPECT_EQ(Line(wrapped, 1), "닌자");
  EXPECT_LE(wrapped.contentWidth, wordWidth * 2.5f + 20.0f);

  // A word wider than the box is broken between characters.
  const TextLayout broken = Lay("가나다라마바사아자차", wordWidth * 1.6f);
  // The box is 1.6 times as wide as two characters, so about three fit on a line and ten
  // characters need at least three lines. Joining the lines then shows that no character is lost
  // or repeated at a break.
  EXPECT_GE(broken.LineCount(), 3);
  std::string joined;
  for (int i = 0; i < broken.LineCount(); ++i) joined += Line(broken, i);
  EXPECT_EQ(joined, "가나다라마바사아자차");
  for (float width : broken.lineWidths) EXPECT_LE(width, wordWidth * 1.6f + 0.5f);
}

TEST(TextLayout, BiggerRunsMakeTallerLinesOnOneBaseline) {
  const TextLayout plain = Lay("가\n가");
  const TextLayout sized = Lay("<size=100>가</size>\n가");
  // One of the two lines grows from size 40 to 100. If line height follows size, the total becomes
  // about 140 / 80 = 1.75 times as high; 1.4 leaves a margin.
  EXPECT_GT(sized.contentHeight, plain.contentHeight * 1.4f);
  const TextLayout mixed = Lay("가<size=100>가</size>");
  ASSERT_EQ(mixed.pieces.size(), 2u);
  // The small run sits lower so both stand on the same baseline.
  EXPECT_GT(mixed.pieces[0].y, mixed.pieces[1].y);
  EXPECT_EQ(mixed.pieces[1].pixelSize, 100);
}

TEST(TextLayout, TheBackspaceCharacterIsKeptButTakesNoRoom) {
  const TextLayout with = Lay("\b방향키");
  const TextLayout without = Lay("방향키");
  EXPECT_FLOAT_EQ(with.contentWidth, without.contentWidth);
  ASSERT_EQ(with.pieces.size(), 1u);
  EXPECT_EQ(with.pieces[0].text, "방향키");
  // The markup still holds it: it is the drawing that leaves it out.
  EXPECT_NE(ParseRichText("\b방향키", BASE)[0].text.find('\b'), std::string::npos);
}

TEST(TextLayout, AlignmentPlacesLinesInTheBox) {
  const float width = Lay("닌자").contentWidth;
  const TextLayout centred = Lay("닌자", 400.0f, TextAnchor::MiddleCenter, 200.0f);
  ASSERT_EQ(centred.pieces.size(), 1u);
  // Half of the free space lies before the text: a word 80 wide in the box of 400 would start at
  // 160. The y check does the same with the height, measured from the top of the box.
  EXPECT_NEAR(centred.pieces[0].x, (400.0f - width) * 0.5f, 0.5f);
  EXPECT_NEAR(centred.pieces[0].y, (200.0f - centred.contentHeight) * 0.5f, 0.5f);
  const TextLayout right = Lay("닌자", 400.0f, TextAnchor::LowerRight, 200.0f);
  EXPECT_NEAR(right.pieces[0].x + right.pieces[0].width, 400.0f, 0.5f);
  EXPECT_NEAR(right.pieces[0].y + right.contentHeight, 200.0f, 0.5f);
}

TEST(TextLayout, TheImageCoversTheGlyphsInTheirColours) {
  const TextLayout layout = Lay("<color=#FF0000>가</color>");
  const TextImage image = RenderTextImage(layout, "NanumGothic");
  ASSERT_FALSE(image.bitmap.Empty());
  int red = 0;
  for (int y = 0; y < image.bitmap.Height(); ++y) {
    for (int x = 0; x < image.bitmap.Width(); ++x) {
      // The bitmap holds premultiplied colours, so a half-covered edge pixel has only half the
      // red. Dividing the alpha out gives the text colour back, and pixels of low alpha are left
      // out because the division magnifies their rounding.
      const Rgba8 p = Unpremultiply(image.bitmap.At(x, y));
      if (p.a > 200) {
        EXPECT_GT(p.r, 200);
        EXPECT_LT(p.g, 40);
        ++red;
      }
    }
  }
  // Without a minimum count the loop would also pass on an image with no opaque pixel at all.
  EXPECT_GT(red, 50);
  EXPECT_TRUE(RenderTextImage(Lay(""), "NanumGothic").bitmap.Empty());
}

TEST(TextLayout, AMissingFontFallsBackToTheDefaultOne) {
  TextLayoutSettings settings;
  settings.font = "NoSuchFontFamily";
  const TextLayout layout = LayoutText(ParseRichText("닌자", BASE), settings);
  // Equal width stands in for equal font here, as Lay leaves the font setting at its default.
  EXPECT_NEAR(layout.contentWidth, Lay("닌자").contentWidth, 0.5f);
}

}  // namespace
}  // namespace engine
