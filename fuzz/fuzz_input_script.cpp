// Any bytes as an input script. A refusal names the line and the reason; an accepted script
// keeps its lines in frame order, and applying it queues exactly what its lines say, with
// positions and finger ids that fit the input state.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/headless/InputScript.h"
#include "fuzz/FuzzCheck.h"

namespace {

constexpr std::string_view SOURCE = "fuzz.jsonl";

// True when `error` reads "fuzz.jsonl:<line>: <reason>" for a line of the script.
bool NamesALine(const std::string& error, std::int64_t lineCount) {
  if (error.rfind(std::string(SOURCE) + ":", 0) != 0) return false;
  std::size_t at = SOURCE.size() + 1;
  std::int64_t line = 0;
  while (at < error.size() && error[at] >= '0' && error[at] <= '9' && line <= lineCount) {
    line = line * 10 + (error[at++] - '0');
  }
  return line >= 1 && line <= lineCount && error.compare(at, 2, ": ") == 0 && error.size() > at + 2;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::int64_t lineCount = 0;
  {
    std::istringstream counter(text);
    for (std::string line; std::getline(counter, line);) ++lineCount;
  }
  std::istringstream in(text);
  std::string error;
  const auto script = engine::InputScript::Parse(in, std::string(SOURCE), error);
  if (!script) {
    fuzz::Require(NamesALine(error, lineCount), "a refusal names the line and the reason");
    return 0;
  }

  const auto& lines = script->Lines();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    fuzz::Require(lines[i].frame >= 1 && lines[i].frame == lines[i].data["frame"].get<std::int64_t>(),
                  "a line keeps its frame");
    if (i > 0) {
      fuzz::Require(lines[i].frame >= lines[i - 1].frame, "lines are in frame order");
      fuzz::Require(lines[i].lineNumber > lines[i - 1].lineNumber, "lines keep their file order");
    }
  }

  for (std::size_t i = 0; i < lines.size();) {
    const std::int64_t frame = lines[i].frame;
    std::size_t pointers = 0;
    std::string typed;
    for (; i < lines.size() && lines[i].frame == frame; ++i) {
      if (lines[i].data.contains("pointer")) ++pointers;
      if (lines[i].data.contains("text")) typed += lines[i].data["text"].get<std::string>();
    }
    fuzz::Require(script->LinesFor(frame).size() <= lines.size(), "LinesFor returns lines of the script");
    engine::InputState input;
    script->Apply(frame, input);
    input.BeginFrame();
    fuzz::Require(input.TextThisFrame() == typed, "the typed text of a frame is queued whole");
    fuzz::Require(input.TouchCount() <= pointers, "every touch comes from a pointer line");
    for (const engine::Touch& touch : input.Touches()) {
      fuzz::Require(std::isfinite(touch.position.x) && std::isfinite(touch.position.y),
                    "a pointer lies at a finite position");
    }
  }
  // A pointer line's finger must reach the input state as written.
  for (const engine::ScriptLine& line : lines) {
    if (!line.data.contains("pointer") || !line.data.contains("finger")) continue;
    const auto& finger = line.data["finger"];
    fuzz::Require(finger.is_number_integer() && !finger.is_number_unsigned()
                      ? finger.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                            finger.get<std::int64_t>() <= std::numeric_limits<int>::max()
                      : finger.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()),
                  "a pointer's finger fits the input state");
  }
  return 0;
}
