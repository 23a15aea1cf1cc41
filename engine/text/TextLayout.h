#pragma once

#include <string>
#include <vector>

#include "engine/render/Bitmap.h"
#include "engine/text/RichText.h"

namespace engine {

// Where text sits in its box.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

struct TextLayoutSettings {
  std::string font{"NanumGothic"};
  float pixelsPerUnit = 1.0f;  // screen pixels per text unit (the canvas scale)
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1.0f;  // multiple of each line's natural height
  bool wrap = true;          // break lines that are wider than the box
  float width = 0.0f;        // the box, in text units; 0 wide means no breaking
  float height = 0.0f;
};

// One stretch of a line in one style, placed in pixels from the box's top-left corner (y
// downwards) at the top of its own font's ascent.
struct TextPiece {
  std::string text;
  int pixelSize = 1;
  bool bold = false;
  Color color;
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  int line = 0;
};

struct TextLayout {
  std::vector<TextPiece> pieces;
  std::vector<float> lineWidths;  // pixels, trailing spaces left out
  float contentWidth = 0.0f;      // pixels
  float contentHeight = 0.0f;     // pixels
  int LineCount() const { return static_cast<int>(lineWidths.size()); }
};

// Breaks and places styled runs: explicit line breaks always, and, with `wrap` and a box
// width, before a word that would pass the right edge (a word wider than the box is broken
// between characters). Runs of different sizes share a baseline. Control characters other
// than the line break are kept out of the drawing; a tab counts as a space.
TextLayout LayoutText(const std::vector<TextRun>& runs, const TextLayoutSettings& settings);

// A picture of laid-out text: premultiplied pixels covering every piece, and where its
// top-left corner lies in pixels from the box's top-left corner.
struct TextImage {
  Bitmap bitmap;
  float x = 0.0f;
  float y = 0.0f;
};
TextImage RenderTextImage(const TextLayout& layout, const std::string& font);

}  // namespace engine
