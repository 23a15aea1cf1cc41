/*
 * Turns a text of JSON lines into a checked list of script lines, then plays that list into an
 * InputState frame by frame. Parsing validates each line before storing it, so playback reads
 * fields without testing them again. Playback keeps a position in the list and a count of held
 * frames; a wait whose check fails stops the position and pushes every later line back, until the
 * check passes or the wait runs out. Apply must be called with rising frame numbers, and since its
 * position is not rewound, one script object serves one run.
 */
#include "engine/headless/InputScript.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>

namespace engine {
namespace {

std::string Where(const std::string& source, int line) { return source + ":" + std::to_string(line) + ": "; }

// True for a JSON number that keeps its value as a float (a screen coordinate).
bool IsFloat(const nlohmann::json& value) {
  // Compared as a double, before any narrowing: 1e39 is a valid double but lies above the largest
  // float (about 3.4e38), and Apply later reads the coordinate as a float.
  return value.is_number() && std::abs(value.get<double>()) <= std::numeric_limits<float>::max();
}

// True for a JSON integer that fits an int (a finger id).
bool IsInt(const nlohmann::json& value) {
  constexpr auto INT_MAX_VALUE = static_cast<std::uint64_t>(std::numeric_limits<int>::max());
  // Non-negative numbers are parsed as unsigned and must be tested as such first:
  // 18446744073709551615 read as a signed 64-bit value would become -1 and pass the range test
  // below.
  if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= INT_MAX_VALUE;
  return value.is_number_integer() && value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
         value.get<std::int64_t>() <= std::numeric_limits<int>::max();
}

// Checks one input line; returns an empty string when it is valid.
std::string Validate(const nlohmann::json& line) {
  if (line.contains("key")) {
    if (!line["key"].is_string()) return "\"key\" must be a string";
    if (!KeyFromName(line["key"].get<std::string>())) return "unknown key \"" + line["key"].get<std::string>() + "\"";
    if (!line.contains("down") || !line["down"].is_boolean()) return "a key line needs \"down\": true or false";
  }
  if (line.contains("pointer")) {
    const auto& phase = line["pointer"];
    if (!phase.is_string() || (phase != "down" && phase != "move" && phase != "up")) {
      return "\"pointer\" must be \"down\", \"move\" or \"up\"";
    }
    if (!line.contains("x") || !IsFloat(line["x"]) || !line.contains("y") || !IsFloat(line["y"])) {
      return "a pointer line needs numeric \"x\" and \"y\" within the range of a float";
    }
    if (line.contains("finger") && !IsInt(line["finger"])) return "\"finger\" must be an integer that fits an int";
  }
  if (line.contains("text") && !line["text"].is_string()) return "\"text\" must be a string";
  if (line.contains("query") && !line["query"].is_string()) return "\"query\" must be a string";
  if (line.contains("wait") && !line["wait"].is_string()) return "\"wait\" must be a string";
  for (const char* part : {"within", "showing"}) {
    if (line.contains(part) && !line.contains("wait")) return "\"" + std::string(part) + "\" belongs to a wait line";
  }
  if (line.contains("showing") && !line["showing"].is_string()) return "\"showing\" must be a string";
  if (line.contains("within")) {
    if (!line["within"].is_number_integer() || line["within"].get<std::int64_t>() < 1) {
      return "\"within\" must be a number of frames of at least 1";
    }
  }
  return {};
}

}  // namespace

bool InputScript::IsInputKey(std::string_view key) {
  static constexpr std::string_view INPUT_KEYS[] = {"frame",  "key",  "down", "pointer", "x",      "y",
                                                    "finger", "text", "wait", "within",  "showing"};
  for (std::string_view known : INPUT_KEYS) {
    if (known == key) return true;
  }
  return false;
}

// "query" is not among the input keys, so a query line counts as having other keys and reaches the
// caller of Apply.
bool InputScript::HasOtherKeys(const nlohmann::json& data) {
  for (const auto& item : data.items()) {
    if (!IsInputKey(item.key())) return true;
  }
  return false;
}

std::optional<InputScript> InputScript::Parse(std::istream& in, const std::string& sourceName, std::string& error) {
  InputScript script;
  std::string text;
  int number = 0;
  while (std::getline(in, text)) {
    ++number;
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos || text[first] == '#') continue;
    // With exceptions turned off, a syntax error yields a discarded value, which becomes an error
    // message carrying the line number instead of a throw.
    nlohmann::json data = nlohmann::json::parse(text, nullptr, false);
    if (data.is_discarded()) {
      error = Where(sourceName, number) + "not a JSON object";
      return std::nullopt;
    }
    if (!data.is_object()) {
      error = Where(sourceName, number) + "each line must be a JSON object";
      return std::nullopt;
    }
    if (!data.contains("frame") || !data["frame"].is_number_integer() || data["frame"].get<std::int64_t>() < 1) {
      error = Where(sourceName, number) + "\"frame\" must be an integer of at least 1";
      return std::nullopt;
    }
    const std::int64_t frame = data["frame"].get<std::int64_t>();
    // Lines apply in file order, so a frame earlier than the line before it is a mistake
    // (a hand-edited or concatenated script), not something to reorder silently.
    if (!script.lines_.empty() && frame < script.lines_.back().frame) {
      const ScriptLine& previous = script.lines_.back();
      error = Where(sourceName, number) + "frame " + std::to_string(frame) + " comes after frame " +
              std::to_string(previous.frame) + " of line " + std::to_string(previous.lineNumber) +
              "; lines must be in frame order";
      return std::nullopt;
    }
    if (std::string problem = Validate(data); !problem.empty()) {
      error = Where(sourceName, number) + problem;
      return std::nullopt;
    }
    script.lines_.push_back({frame, std::move(data), number});
  }
  return script;
}

std::optional<InputScript> InputScript::Load(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = "cannot read input file " + file.string();
    return std::nullopt;
  }
  return Parse(in, file.string(), error);
}

// Matches the frame written in the script and ignores held waits, unlike Apply. The pointers lead
// into lines_, so they are good only as long as that list is.
std::vector<const ScriptLine*> InputScript::LinesFor(std::int64_t frame) const {
  std::vector<const ScriptLine*> found;
  for (const ScriptLine& line : lines_) {
    if (line.frame == frame) found.push_back(&line);
  }
  return found;
}

bool InputScript::WaitPasses(const ScriptLine& line, std::int64_t frame) const {
  if (!waitFailure_.empty()) return false;
  const std::string target = line.data["wait"].get<std::string>();
  if (!waitCheck_ || waitCheck_(line)) {
    // Zero marks that no wait is running, which works because frames count from 1; the next wait
    // then starts its own count.
    waitingSince_ = 0;
    return true;
  }
  if (waitingSince_ == 0) waitingSince_ = frame;
  const std::int64_t within = line.data.value("within", DEFAULT_WAIT_FRAMES);
  // The first held frame counts as one: with "within" 3 and a wait first asked in frame 10, frames
  // 10 and 11 hold and a failed check in frame 12 sets the message.
  if (frame - waitingSince_ + 1 >= within) {
    waitFailure_ = "input line " + std::to_string(line.lineNumber) + ": \"" + target + "\" did not come within " +
                   std::to_string(within) + " frames";
  }
  return false;
}

std::vector<const ScriptLine*> InputScript::Apply(std::int64_t frame, InputState& input) const {
  std::vector<const ScriptLine*> rest;
  for (; next_ < lines_.size() && lines_[next_].frame + held_ <= frame; ++next_) {
    const ScriptLine& line = lines_[next_];
    const nlohmann::json& data = line.data;
    if (data.contains("wait") && !WaitPasses(line, frame)) {
      // A wait stamped 10 that fails in frames 10, 11 and 12 sets this to 1, 2 and 3. If it passes
      // in 13, a line stamped 15 applies in 18. The value is replaced, not summed, because earlier
      // holds are already part of the frame the wait became due in.
      held_ = frame + 1 - line.frame;  // checked again next frame; the lines after it move on
      break;
    }
    bool consumed = data.contains("wait");
    if (data.contains("key")) {
      input.QueueKey(*KeyFromName(data["key"].get<std::string>()), data["down"].get<bool>());
      consumed = true;
    }
    if (data.contains("pointer")) {
      const std::string phase = data["pointer"].get<std::string>();
      const TouchPhase touchPhase =
          phase == "down" ? TouchPhase::Began : (phase == "move" ? TouchPhase::Moved : TouchPhase::Ended);
      input.QueuePointer(data.value("finger", 0), touchPhase, {data["x"].get<float>(), data["y"].get<float>()});
      consumed = true;
    }
    if (data.contains("text")) {
      input.QueueText(data["text"].get<std::string>());
      consumed = true;
    }
    // A line can do both: one with "key" and "query" queues the key and is also returned, while
    // one with "key" alone stops here. A line that queued nothing and held no wait is returned
    // whatever its keys.
    if (!consumed || HasOtherKeys(data)) rest.push_back(&line);
  }
  return rest;
}

}  // namespace engine
