/*
 * Turns a string with inline tags into runs of styled text in one left-to-right scan. The scan
 * copies the text up to each '<', asks ReadTag whether a known tag follows, and then either
 * changes the open styles or shows the '<' as a plain character. Open sizes and colours are stacks
 * and bold is a counter, so a stretch of text takes the base style overridden by the innermost
 * open tags. The remaining functions skip the scan, wrap a string so that the scan shows it
 * unchanged, or keep only the characters it yields.
 */
#include "engine/text/RichText.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace engine {
namespace {

enum class TagKind { Bold, Size, Color, NoParse };

// `size` and `color` are filled in only for an opening tag of that kind and keep their defaults
// otherwise.
struct Tag {
  TagKind kind;
  bool closing = false;
  float size = 0.0f;
  Color color;
};

// Strips one matching pair of quotes. The length check keeps a lone quote character from counting
// as both ends of a pair.
std::string_view Unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// The number must take up the whole text, so "12px", " 12" and an empty value are refused.
std::optional<float> Number(std::string_view text) {
  float value = 0.0f;
  const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (code != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The tag written between '<' and '>' (exclusive), if it is one this parser knows.
std::optional<Tag> ReadTag(std::string_view body) {
  Tag tag{TagKind::Bold, false, 0.0f, Color{}};
  if (!body.empty() && body.front() == '/') {
    tag.closing = true;
    body.remove_prefix(1);
  }
  const std::size_t equals = body.find('=');
  // Without '=', `equals` is npos and the name is the whole body. Names must match exactly: "B" or
  // "b " is not a tag.
  const std::string_view name = body.substr(0, equals);
  const std::string_view value =
      equals == std::string_view::npos ? std::string_view{} : Unquote(body.substr(equals + 1));
  const bool hasValue = equals != std::string_view::npos;
  if (tag.closing && hasValue) return std::nullopt;
  if (name == "b") {
    if (hasValue) return std::nullopt;
    tag.kind = TagKind::Bold;
  } else if (name == "noparse") {
    if (hasValue) return std::nullopt;
    tag.kind = TagKind::NoParse;
  } else if (name == "size") {
    tag.kind = TagKind::Size;
    if (!tag.closing) {
      const auto size = Number(value);
      // "nan" and "inf" read as numbers, but no text can be laid out at such a size.
      if (!size || !std::isfinite(*size) || *size <= 0.0f) return std::nullopt;
      tag.size = *size;
    }
  } else if (name == "color") {
    tag.kind = TagKind::Color;
    if (!tag.closing) {
      const auto color = Color::Parse(value);
      if (!color) return std::nullopt;
      tag.color = *color;
    }
  } else {
    return std::nullopt;
  }
  return tag;
}

class RunBuilder {
 public:
  void Append(std::string_view text, const TextStyle& style) {
    if (text.empty()) return;
    // Neighbouring runs always differ in style, because text in the last run's style extends that
    // run: "a<b></b>c" gives the single run "ac".
    if (!runs_.empty() && runs_.back().style == style) {
      runs_.back().text += text;
    } else {
      runs_.push_back({std::string(text), style});
    }
  }
  std::vector<TextRun> Take() { return std::move(runs_); }

 private:
  std::vector<TextRun> runs_;
};

constexpr std::string_view NOPARSE_OPEN = "<noparse>";
constexpr std::string_view NOPARSE_CLOSE = "</noparse>";

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view markup, const TextStyle& base) {
  RunBuilder runs;
  std::vector<float> sizes;
  std::vector<Color> colors;
  int bold = 0;
  const auto current = [&] {
    TextStyle style = base;
    if (!sizes.empty()) style.size = sizes.back();
    if (!colors.empty()) style.color = colors.back();
    style.bold = base.bold || bold > 0;
    return style;
  };

  std::size_t at = 0;
  while (at < markup.size()) {
    const std::size_t open = markup.find('<', at);
    if (open == std::string_view::npos) {
      runs.Append(markup.substr(at), current());
      break;
    }
    runs.Append(markup.substr(at, open - at), current());
    const std::size_t close = markup.find('>', open + 1);
    const std::size_t nextOpen = markup.find('<', open + 1);
    std::optional<Tag> tag;
    // The '>' counts only if no other '<' comes before it. In "1 < 2 <b>x</b>" the first '<' is
    // therefore shown as text and the tag after it still works.
    if (close != std::string_view::npos && (nextOpen == std::string_view::npos || close < nextOpen)) {
      tag = ReadTag(markup.substr(open + 1, close - open - 1));
    }
    bool used = false;
    if (tag) {
      used = true;
      switch (tag->kind) {
        case TagKind::Bold:
          if (tag->closing) {
            // Only bold opened by the markup can be closed. With a bold base and no open tag, the
            // closing tag is shown as written.
            used = bold > 0;
            if (used) --bold;
          } else {
            ++bold;
          }
          break;
        case TagKind::Size:
          if (tag->closing) {
            used = !sizes.empty();
            if (used) sizes.pop_back();
          } else {
            sizes.push_back(tag->size);
          }
          break;
        case TagKind::Color:
          if (tag->closing) {
            used = !colors.empty();
            if (used) colors.pop_back();
          } else {
            colors.push_back(tag->color);
          }
          break;
        case TagKind::NoParse:
          if (tag->closing) {
            used = false;
          } else {
            // Searched as plain text, so tags in between are not read. Without a closing tag the
            // block runs to the end of the markup.
            const std::size_t end = markup.find(NOPARSE_CLOSE, close + 1);
            const std::size_t stop = end == std::string_view::npos ? markup.size() : end;
            runs.Append(markup.substr(close + 1, stop - close - 1), current());
            at = end == std::string_view::npos ? markup.size() : end + NOPARSE_CLOSE.size();
            // Continues the while loop with `at` already past the block; the code after the switch
            // would move it back to just behind the opening tag.
            continue;
          }
          break;
      }
    }
    if (used) {
      at = close + 1;
    } else {
      // Only the '<' is emitted here. The rest of the refused tag is scanned again as ordinary
      // text and joins the same run.
      runs.Append("<", current());
      at = open + 1;
    }
  }
  return runs.Take();
}

std::vector<TextRun> PlainText(std::string_view text, const TextStyle& base) {
  if (text.empty()) return {};
  return {{std::string(text), base}};
}

std::string EscapeRichText(std::string_view text) {
  // Inside <noparse> only "</noparse>" means something; each one is split so that its '<'
  // ends one block and the rest starts the next.
  std::string out(NOPARSE_OPEN);
  std::size_t at = 0;
  // For "x</noparse>y" the first block holds "x<" and the second "/noparse>y", which together show
  // the original text.
  for (std::size_t found = text.find(NOPARSE_CLOSE); found != std::string_view::npos;
       found = text.find(NOPARSE_CLOSE, at)) {
    out += text.substr(at, found + 1 - at);
    out += NOPARSE_CLOSE;
    out += NOPARSE_OPEN;
    at = found + 1;
  }
  out += text.substr(at);
  out += NOPARSE_CLOSE;
  return out;
}

std::string VisibleText(std::string_view markup) {
  std::string out;
  for (const TextRun& run : ParseRichText(markup, TextStyle{})) out += run.text;
  return out;
}

}  // namespace engine
