/*
 * Breaks styled runs into lines, places them in a box and draws the result into a bitmap.
 * LayoutText cuts the runs into word, space and break tokens, has BreakLines distribute them over
 * lines by measured width, then merges same-style neighbours into pieces and shifts these by the
 * anchor. RenderTextImage takes the finished pieces, renders each in white and blends it, tinted,
 * into one image just large enough for them. Settings are in text units, while widths and
 * positions are in pixels after scaling by `pixelsPerUnit`. Both stages get their fonts from the
 * shared FontLibrary.
 */
#include "engine/text/TextLayout.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/text/FontLibrary.h"

namespace engine {
namespace {

enum class TokenKind { Word, Space, Break };

// `width` stays zero until BreakLines measures the token in pixels.
struct Token {
  TokenKind kind;
  std::string text;
  TextStyle style;
  float width = 0.0f;
};

// Byte length of a UTF-8 character, read from the high bits of its first byte. The value can reach
// past the end of a truncated string, so callers cap it to the bytes that remain.
std::size_t CodePointLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;  // a stray continuation byte counts as one character
}

// Rounds to whole pixels and never goes below 1, so a tiny size still asks for a usable font: 14
// units at 1.5 pixels per unit give 21.
int PixelSize(const TextStyle& style, float pixelsPerUnit) {
  return std::max(1, static_cast<int>(std::lround(style.size * pixelsPerUnit)));
}

// Keeps only a reference to the settings, so it must not outlive them.
struct Measurer {
  const TextLayoutSettings& settings;

  TTF_Font* Font(const TextStyle& style) const {
    return FontLibrary::Global().Get(settings.font, PixelSize(style, settings.pixelsPerUnit), style.bold);
  }
  float Width(const std::string& text, const TextStyle& style) const {
    if (text.empty()) return 0.0f;
    TTF_Font* font = Font(style);
    int width = 0;
    if (font == nullptr || TTF_SizeUTF8(font, text.c_str(), &width, nullptr) != 0) {
      // Without a font the text still takes room: half its pixel size per byte.
      return 0.5f * static_cast<float>(PixelSize(style, settings.pixelsPerUnit) * text.size());
    }
    return static_cast<float>(width);
  }
  struct Metrics {
    float ascent, descent, skip;
  };
  Metrics LineMetrics(const TextStyle& style) const {
    TTF_Font* font = Font(style);
    const float size = static_cast<float>(PixelSize(style, settings.pixelsPerUnit));
    if (font == nullptr) return {0.8f * size, 0.2f * size, 1.15f * size};
    // SDL_ttf reports the descent as a negative number below the baseline; it is negated here to
    // give a positive distance.
    return {static_cast<float>(TTF_FontAscent(font)), static_cast<float>(-TTF_FontDescent(font)),
            static_cast<float>(TTF_FontLineSkip(font))};
  }
};

// Neighbouring characters of one kind and style share a token; a change of style starts a new one
// even in the middle of a word. Each line feed gets its own Break token, so blank lines survive.
std::vector<Token> Tokenize(const std::vector<TextRun>& runs) {
  std::vector<Token> tokens;
  for (const TextRun& run : runs) {
    const std::string& text = run.text;
    for (std::size_t i = 0; i < text.size();) {
      const auto c = static_cast<unsigned char>(text[i]);
      if (c == '\n') {
        tokens.push_back({TokenKind::Break, {}, run.style});
        ++i;
        continue;
      }
      if (c == ' ' || c == '\t') {
        if (tokens.empty() || tokens.back().kind != TokenKind::Space || !(tokens.back().style == run.style)) {
          tokens.push_back({TokenKind::Space, {}, run.style});
        }
        // A tab is stored as one space.
        tokens.back().text += ' ';
        ++i;
        continue;
      }
      // Skipped without ending the current word. This also drops the carriage return of a "\r\n"
      // pair, which leaves a single break.
      if (c < 0x20 || c == 0x7F) {  // drawn as nothing (the backspace of a message, for one)
        ++i;
        continue;
      }
      const std::size_t length = std::min(CodePointLength(c), text.size() - i);
      if (tokens.empty() || tokens.back().kind != TokenKind::Word || !(tokens.back().style == run.style)) {
        tokens.push_back({TokenKind::Word, {}, run.style});
      }
      tokens.back().text.append(text, i, length);
      i += length;
    }
  }
  return tokens;
}

// Words of one style that touch words of another style (no space between) break together.
struct Line {
  std::vector<Token> tokens;
  TextStyle breakStyle;  // for the height of a line with no text
};

// Splits `word` so its first part fits `room` pixels (at least one character).
std::pair<std::string, std::string> SplitWord(const Token& word, float room, const Measurer& measure) {
  std::size_t fit = 0;
  for (std::size_t i = 0; i < word.text.size();) {
    const std::size_t next =
        i + std::min(CodePointLength(static_cast<unsigned char>(word.text[i])), word.text.size() - i);
    // The first character is accepted without measuring, so a caller that loops over the rest
    // makes progress even when `room` is zero or negative. The whole prefix is measured each time,
    // which takes kerning into account.
    if (fit > 0 && measure.Width(word.text.substr(0, next), word.style) > room) break;
    fit = next;
    i = next;
  }
  return {word.text.substr(0, fit), word.text.substr(fit)};
}

// Places tokens from left to right, with `x` as the width used so far on the last line. With a
// limit of 100, a word of 60, a space of 10 and a word of 50, `x` is 70 when the second word
// arrives; 120 is too wide, so that word starts a new line.
std::vector<Line> BreakLines(std::vector<Token> tokens, const TextLayoutSettings& settings, const Measurer& measure,
                             const TextStyle& firstStyle) {
  const float limit = settings.width * settings.pixelsPerUnit;
  // A width of zero or less means an unbounded line, so only Break tokens start new ones.
  const bool wrapping = settings.wrap && limit > 0.0f;
  // There is always at least one line, so empty text still gets the height of a line in
  // `firstStyle`.
  std::vector<Line> lines(1);
  lines.back().breakStyle = firstStyle;
  float x = 0.0f;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    Token token = tokens[i];
    if (token.kind == TokenKind::Break) {
      lines.push_back({});
      lines.back().breakStyle = token.style;
      x = 0.0f;
      continue;
    }
    token.width = measure.Width(token.text, token.style);
    if (token.kind == TokenKind::Word && wrapping) {
      const bool lineHasWord = std::any_of(lines.back().tokens.begin(), lines.back().tokens.end(),
                                           [](const Token& t) { return t.kind == TokenKind::Word; });
      // A word that directly follows another, as after a change of style within a word, is not
      // moved down whole. If it overflows, the loop below first fills the remaining room with its
      // leading characters.
      const bool joinsPrevious = !lines.back().tokens.empty() && lines.back().tokens.back().kind == TokenKind::Word;
      if (x + token.width > limit && lineHasWord && !joinsPrevious) {
        lines.push_back({});
        lines.back().breakStyle = token.style;
        x = 0.0f;
      }
      // Cuts an overlong word into lines. Ten characters of 15 pixels against a limit of 100 leave
      // six on the first line, since a seventh would reach 105, and four on the next.
      while (x + token.width > limit && token.text.size() > 1) {
        auto [head, rest] = SplitWord(token, limit - x, measure);
        // The word is a single character of several bytes and cannot be cut further, so it is
        // placed as it stands.
        if (rest.empty()) break;
        if (x > 0.0f && measure.Width(head, token.style) > limit - x) {
          // Not even one character fits after what is on the line: start a new one.
          lines.push_back({});
          lines.back().breakStyle = token.style;
          // With `x` at zero the test above cannot succeed again, so the next pass places at least
          // one character and the loop ends.
          x = 0.0f;
          continue;
        }
        Token first = token;
        first.text = head;
        first.width = measure.Width(head, token.style);
        lines.back().tokens.push_back(first);
        lines.push_back({});
        lines.back().breakStyle = token.style;
        x = 0.0f;
        token.text = rest;
        token.width = measure.Width(rest, token.style);
      }
    }
    if (token.kind == TokenKind::Space && wrapping && lines.back().tokens.empty() && lines.size() > 1 &&
        tokens[i - 1].kind != TokenKind::Break) {
      continue;  // a wrapped line does not start with the space it was broken at
    }
    // Spaces are added even past the limit. The space before a wrapped word thus stays at the end
    // of the earlier line, where LayoutText trims it.
    x += token.width;
    lines.back().tokens.push_back(std::move(token));
  }
  return lines;
}

// The share of the free width that goes to the left of a line: none for left anchors, half for
// centred ones, all for right ones.
float AnchorFactorX(TextAnchor anchor) {
  switch (anchor) {
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter:
      return 0.5f;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight:
      return 1.0f;
    default:
      return 0.0f;
  }
}

// The share of the free height that goes above the text as a whole.
float AnchorFactorY(TextAnchor anchor) {
  switch (anchor) {
    case TextAnchor::MiddleLeft:
    case TextAnchor::MiddleCenter:
    case TextAnchor::MiddleRight:
      return 0.5f;
    case TextAnchor::LowerLeft:
    case TextAnchor::LowerCenter:
    case TextAnchor::LowerRight:
      return 1.0f;
    default:
      return 0.0f;
  }
}

}  // namespace

// Lines are stacked from the top first and moved into the box at the end, because the anchor
// offsets depend on the final line widths and total height.
TextLayout LayoutText(const std::vector<TextRun>& runs, const TextLayoutSettings& settings) {
  const Measurer measure{settings};
  TextLayout layout;
  const TextStyle firstStyle = runs.empty() ? TextStyle{} : runs.front().style;
  std::vector<Line> lines = BreakLines(Tokenize(runs), settings, measure, firstStyle);

  float y = 0.0f;
  for (std::size_t index = 0; index < lines.size(); ++index) {
    Line& line = lines[index];
    while (!line.tokens.empty() && line.tokens.back().kind == TokenKind::Space) line.tokens.pop_back();
    float ascent = 0.0f, skip = 0.0f;
    // A line that held only spaces is empty by now too and takes its height from `breakStyle`.
    if (line.tokens.empty()) {
      const auto metrics = measure.LineMetrics(line.breakStyle);
      ascent = metrics.ascent;
      skip = metrics.skip;
    }
    // The tallest ascent and the largest skip on the line count, so mixed sizes share one baseline
    // and do not run into the next line.
    for (const Token& token : line.tokens) {
      const auto metrics = measure.LineMetrics(token.style);
      ascent = std::max(ascent, metrics.ascent);
      skip = std::max(skip, metrics.skip);
    }
    // Same-style neighbours become one piece, measured whole so kerning between them holds.
    float x = 0.0f;
    for (std::size_t i = 0; i < line.tokens.size();) {
      TextPiece piece;
      const TextStyle style = line.tokens[i].style;
      while (i < line.tokens.size() && line.tokens[i].style == style) piece.text += line.tokens[i++].text;
      piece.pixelSize = PixelSize(style, settings.pixelsPerUnit);
      piece.bold = style.bold;
      piece.color = style.color;
      piece.width = measure.Width(piece.text, style);
      piece.x = x;
      // Lowers smaller text onto the common baseline: with ascents of 20 and 12 on one line, the
      // smaller piece starts 8 pixels further down.
      piece.y = y + (ascent - measure.LineMetrics(style).ascent);
      piece.line = static_cast<int>(index);
      x += piece.width;
      layout.pieces.push_back(std::move(piece));
    }
    // Pushed for empty lines too, so that `piece.line` is a valid index into `lineWidths`.
    layout.lineWidths.push_back(x);
    layout.contentWidth = std::max(layout.contentWidth, x);
    // Spacing applies between lines but not after the last: three lines with a skip of 20 and a
    // spacing of 1.5 are 30 + 30 + 20 = 80 pixels high.
    y += skip * (index + 1 < lines.size() ? settings.lineSpacing : 1.0f);
  }
  layout.contentHeight = y;

  // Without a set width the widest line acts as the box, so shorter lines are still centred or
  // right-aligned against it.
  const float boxWidth = settings.width > 0.0f ? settings.width * settings.pixelsPerUnit : layout.contentWidth;
  const float boxHeight = settings.height > 0.0f ? settings.height * settings.pixelsPerUnit : layout.contentHeight;
  const float offsetY = (boxHeight - layout.contentHeight) * AnchorFactorY(settings.alignment);
  for (TextPiece& piece : layout.pieces) {
    // A line of 120 pixels centred in a box of 200 moves right by 40. A line wider than the box
    // gives a negative shift and, when centred, sticks out on both sides.
    piece.x += (boxWidth - layout.lineWidths[static_cast<std::size_t>(piece.line)]) * AnchorFactorX(settings.alignment);
    piece.y += offsetY;
  }
  return layout;
}

namespace {

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

}  // namespace

// Works in two passes, because the bitmap's size is known only once all pieces are rendered.
// `font` should be the family the layout was measured with, or the glyphs will not match the
// positions. Pieces that yield no surface are left out, and with none left the image is returned
// in its default state.
TextImage RenderTextImage(const TextLayout& layout, const std::string& font) {
  struct Rendered {
    std::unique_ptr<SDL_Surface, SurfaceDeleter> surface;
    // Points into `layout.pieces`, which stays unchanged while this function runs.
    const TextPiece* piece;
  };
  std::vector<Rendered> rendered;
  float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
  bool any = false;
  for (const TextPiece& piece : layout.pieces) {
    if (piece.text.empty()) continue;
    TTF_Font* face = FontLibrary::Global().Get(font, piece.pixelSize, piece.bold);
    if (face == nullptr) continue;
    SDL_Surface* surface = TTF_RenderUTF8_Blended(face, piece.text.c_str(), SDL_Color{255, 255, 255, 255});
    if (surface == nullptr) continue;
    // The bounds use the rendered surface's size, not the measured `piece.width`, so the bitmap
    // has room for the pixels that are actually copied.
    const float x1 = piece.x + static_cast<float>(surface->w);
    const float y1 = piece.y + static_cast<float>(surface->h);
    left = any ? std::min(left, piece.x) : piece.x;
    top = any ? std::min(top, piece.y) : piece.y;
    right = any ? std::max(right, x1) : x1;
    bottom = any ? std::max(bottom, y1) : y1;
    any = true;
    rendered.push_back({std::unique_ptr<SDL_Surface, SurfaceDeleter>(surface), &piece});
  }
  TextImage image;
  if (!any) return image;
  // Rounding down here and up for the far edges keeps fractional positions inside the bitmap:
  // edges at 0.4 and 10.4 give an origin of 0 and a width of 11.
  const int originX = static_cast<int>(std::floor(left));
  const int originY = static_cast<int>(std::floor(top));
  image.x = static_cast<float>(originX);
  image.y = static_cast<float>(originY);
  image.bitmap = Bitmap(static_cast<int>(std::ceil(right)) - originX, static_cast<int>(std::ceil(bottom)) - originY);
  for (const Rendered& item : rendered) {
    std::optional<Bitmap> glyphs = Bitmap::FromSurface(item.surface.get(), nullptr);
    if (!glyphs) continue;
    const Color& color = item.piece->color;
    // Fixed-point factors from 0 to 256, where 256 leaves a channel unchanged after the shift by
    // 8. The colour factors include the alpha, so the tinted texel is premultiplied; an alpha of
    // 0.5 gives 128 and turns 255 into 127.
    const std::uint32_t factor[4] = {static_cast<std::uint32_t>(std::clamp(color.a, 0.0f, 1.0f) * 256.0f),
                                     static_cast<std::uint32_t>(std::clamp(color.r * color.a, 0.0f, 1.0f) * 256.0f),
                                     static_cast<std::uint32_t>(std::clamp(color.g * color.a, 0.0f, 1.0f) * 256.0f),
                                     static_cast<std::uint32_t>(std::clamp(color.b * color.a, 0.0f, 1.0f) * 256.0f)};
    // Whole-pixel position of the piece relative to the bitmap's corner. Rows and columns that
    // would fall outside the bitmap are skipped below.
    const int ox = static_cast<int>(std::lround(item.piece->x)) - originX;
    const int oy = static_cast<int>(std::lround(item.piece->y)) - originY;
    for (int y = 0; y < glyphs->Height(); ++y) {
      const int ty = oy + y;
      if (ty < 0 || ty >= image.bitmap.Height()) continue;
      const std::uint32_t* source = glyphs->Row(y);
      std::uint32_t* target = image.bitmap.Row(ty);
      for (int x = 0; x < glyphs->Width(); ++x) {
        const int tx = ox + x;
        if (tx < 0 || tx >= image.bitmap.Width() || source[x] == 0) continue;
        // The glyphs are white: scaling each channel by the colour gives the tinted texel.
        const std::uint32_t a = ((source[x] >> 24) * factor[0]) >> 8;
        const std::uint32_t r = (((source[x] >> 16) & 255) * factor[1]) >> 8;
        const std::uint32_t g = (((source[x] >> 8) & 255) * factor[2]) >> 8;
        const std::uint32_t b = ((source[x] & 255) * factor[3]) >> 8;
        const std::uint32_t under = target[tx];
        const std::uint32_t keep = 255 - a;
        // Source-over blending for premultiplied channels: the new value plus what remains of the
        // old one. Adding 127 rounds the division to nearest, and the cap keeps a sum above 255
        // from spilling into the next channel. With `a` at 127 over an opaque texel, alpha becomes
        // 127 + 128 = 255.
        const auto over = [&](int shift, std::uint32_t value) {
          return std::min<std::uint32_t>(255, value + (((under >> shift) & 255) * keep + 127) / 255);
        };
        target[tx] = (over(24, a) << 24) | (over(16, r) << 16) | (over(8, g) << 8) | over(0, b);
      }
    }
  }
  return image;
}

}  // namespace engine
