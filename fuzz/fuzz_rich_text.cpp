// Any bytes as rich-text markup. Parsing keeps every shown character in order, merges
// neighbouring runs of one style, gives only finite positive sizes, and escaped text reads
// back exactly as written.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/RichText.h"
#include "fuzz/FuzzCheck.h"

namespace {

// Styles are dropped here, so two parses compare equal whenever they show the same characters,
// however these are split into runs.
std::string Joined(const std::vector<engine::TextRun>& runs) {
  std::string text;
  for (const engine::TextRun& run : runs) text += run.text;
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view markup(reinterpret_cast<const char*>(data), size);
  const engine::TextStyle base{18.0f, engine::Color{}, false};

  const std::vector<engine::TextRun> runs = engine::ParseRichText(markup, base);
  for (std::size_t i = 0; i < runs.size(); ++i) {
    fuzz::Require(!runs[i].text.empty(), "no run is empty");
    // The comparison alone would let infinity through, hence the separate finite test.
    fuzz::Require(std::isfinite(runs[i].style.size) && runs[i].style.size > 0.0f, "every run has a usable size");
    if (i > 0) fuzz::Require(!(runs[i].style == runs[i - 1].style), "neighbouring runs of one style are merged");
  }
  const std::string visible = Joined(runs);
  fuzz::Require(visible.size() <= markup.size(), "parsing adds no characters");
  fuzz::Require(visible == engine::VisibleText(markup), "VisibleText shows what the runs show");
  // Without an opening bracket no tag can start, so even a stray '>' has to come through
  // untouched.
  if (markup.find('<') == std::string_view::npos) fuzz::Require(visible == markup, "text without tags is kept as is");

  const std::vector<engine::TextRun> escaped = engine::ParseRichText(engine::EscapeRichText(markup), base);
  fuzz::Require(Joined(escaped) == markup, "escaped text reads back exactly");
  // Empty markup may give no run at all. Any other input must give exactly one, because the check
  // above has shown that the joined text is not empty. A second run, or another style, would mean
  // that some of the escaped text still acted as a tag.
  fuzz::Require(escaped.size() <= 1 && (escaped.empty() || escaped.front().style == base),
                "escaped text is one run in the base style");
  return 0;
}
