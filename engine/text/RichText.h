#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Color.h"

namespace engine {

// How a piece of text looks. `size` is in the text's own units (a Text's font size).
struct TextStyle {
  float size = 14.0f;
  Color color;
  bool bold = false;
  bool operator==(const TextStyle&) const = default;
};

// A stretch of text in one style.
struct TextRun {
  std::string text;
  TextStyle style;
};

// Reads the markup of rich text: <b>…</b>, <size=N>…</size> (N in text units),
// <color=#RRGGBB[AA]|name>…</color> (the value may be quoted), and <noparse>…</noparse>,
// inside which nothing is markup. Tags nest; a closing tag ends the latest open tag of its
// kind and one with nothing to close, like any unknown or malformed tag, is shown as written.
// Tags still open at the end apply to the end. Characters are kept as they are, control
// characters included (drawing skips those).
std::vector<TextRun> ParseRichText(std::string_view markup, const TextStyle& base);

// The whole string as one run, no markup read (text typed by players).
std::vector<TextRun> PlainText(std::string_view text, const TextStyle& base);

// Markup that shows `text` exactly as written, whatever tags it contains.
std::string EscapeRichText(std::string_view text);

// The characters rich text shows, without its tags.
std::string VisibleText(std::string_view markup);

}  // namespace engine
