/*
 * Checks how ParseRichText splits markup into runs of text with one style each, and how markup can
 * be kept from taking effect. A table pairs markup strings with the runs they must give, and one
 * parameterized test goes through it. Two separate tests cover EscapeRichText, whose output goes
 * back through ParseRichText, and the PlainText and VisibleText helpers. Parsing starts from the
 * shared BASE style, so text outside any valid tag must come out with that style.
 */
#include <gtest/gtest.h>

#include "engine/text/RichText.h"

namespace engine {
namespace {

struct Expected {
  std::string text;
  float size;
  bool bold;
  // Empty means that no tag set a colour, and the run must then have the colour of BASE.
  std::optional<Color> color;
};

struct Case {
  const char* name;
  std::string markup;
  std::vector<Expected> runs;
};

// The size 40 in the table below is this base size, so changing it here means changing those rows
// too.
constexpr TextStyle BASE{40.0f, Color{1, 1, 1, 1}, false};

class RichTextParse : public ::testing::TestWithParam<Case> {};

TEST_P(RichTextParse, GivesTheStyledRuns) {
  const Case& c = GetParam();
  const std::vector<TextRun> runs = ParseRichText(c.markup, BASE);
  // A fatal check, because the loop indexes c.runs by the position in runs and would read past its
  // end if the parser gave more runs than expected.
  ASSERT_EQ(runs.size(), c.runs.size()) << c.markup;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(runs[i].text, c.runs[i].text) << "run " << i;
    EXPECT_FLOAT_EQ(runs[i].style.size, c.runs[i].size) << "run " << i;
    EXPECT_EQ(runs[i].style.bold, c.runs[i].bold) << "run " << i;
    EXPECT_EQ(runs[i].style.color, c.runs[i].color.value_or(BASE.color)) << "run " << i;
  }
}

const Color RED = Color::FromBytes(255, 0, 0);
// Alpha 128 is the hexadecimal 80 that ends the quoted colour in the table.
const Color HALF_GREEN = Color::FromBytes(0, 255, 0, 128);

INSTANTIATE_TEST_SUITE_P(
    Markup, RichTextParse,
    ::testing::Values(
        Case{"plain", "닌자", {{"닌자", 40, false, {}}}},
        Case{"sizes and the backspace character are kept",
             "<size=100>함정 설치</size>\n<size=200>15</size>\n\b<size=60>방향키</size>",
             {{"함정 설치", 100, false, {}},
              {"\n", 40, false, {}},
              {"15", 200, false, {}},
              {"\n\b", 40, false, {}},
              {"방향키", 60, false, {}}}},
        Case{"nested tags",
             "<b>a<color=#FF0000>b<size=10>c</size></color></b>d",
             {{"a", 40, true, {}}, {"b", 40, true, RED}, {"c", 10, true, RED}, {"d", 40, false, {}}}},
        Case{"quoted colour with alpha", "<color=\"#00FF0080\">g</color>", {{"g", 40, false, HALF_GREEN}}},
        Case{"colour names", "<color=red>r</color>", {{"r", 40, false, RED}}},
        Case{"unknown and malformed tags are text",
             "<i>x</i> <size=abc>y <color=#12>z",
             {{"<i>x</i> <size=abc>y <color=#12>z", 40, false, {}}}},
        Case{"a closing tag with nothing open is text", "a</b></size>b", {{"a</b></size>b", 40, false, {}}}},
        Case{"an unclosed tag runs to the end", "<b>bold to the end", {{"bold to the end", 40, true, {}}}},
        Case{"a lone bracket", "1 < 2 > 0 <", {{"1 < 2 > 0 <", 40, false, {}}}},
        Case{"bracket before a tag", "<<b>x</b>", {{"<", 40, false, {}}, {"x", 40, true, {}}}},
        Case{"noparse keeps tags",
             "<noparse><b>x</b></noparse><b>y</b>",
             {{"<b>x</b>", 40, false, {}}, {"y", 40, true, {}}}},
        Case{"zero and negative sizes are text",
             "<size=0>a</size><size=-3>b",
             {{"<size=0>a</size><size=-3>b", 40, false, {}}}},
        Case{"sizes that are not finite are text",
             "<size=nan>a<size=inf>b<size=-inf>c",
             {{"<size=nan>a<size=inf>b<size=-inf>c", 40, false, {}}}}),
    [](const ::testing::TestParamInfo<Case>& param) {
      std::string name = param.param.name;
      for (char& c : name) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "a lone
        // bracket" becomes "a_lone_bracket". The cast is needed because isalnum is undefined for
        // negative char values.
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

TEST(RichTextEscape, PlayerTextIsShownExactlyAsWritten) {
  const std::vector<std::string> typed = {
      "<b>닌자</b>", "<size=500>big</size>", "</noparse><b>x</b>", "a</noparse>b</noparse>", "<noparse>", "plain", ""};
  for (const std::string& text : typed) {
    const std::vector<TextRun> runs = ParseRichText(EscapeRichText(text), BASE);
    // The runs are joined before comparing, so escaping may split the text into several runs as
    // long as the characters and the style stay the same.
    std::string shown;
    for (const TextRun& run : runs) {
      shown += run.text;
      EXPECT_EQ(run.style, BASE) << text;
    }
    EXPECT_EQ(shown, text);
  }
}

TEST(RichTextPlain, TakesNoMarkup) {
  const auto runs = PlainText("<b>x</b>", BASE);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].text, "<b>x</b>");
  EXPECT_FALSE(runs[0].style.bold);
  EXPECT_EQ(VisibleText("<size=100>함정</size> <b>설치</b>"), "함정 설치");
}

}  // namespace
}  // namespace engine
