/*
 * Turns a text script into checked lines and feeds them to the engine's input frame by frame.
 * Parse() validates up front and stops at the first problem, so Apply() can read values and look
 * up keys without checking again. Apply() picks the lines of one frame, queues their key, pointer
 * and text input, and hands back the lines that carry anything else. The pointers it returns point
 * into the script, which must outlive them.
 */
#include "engine/headless/InputScript.h"

#include <fstream>

namespace engine {
namespace {

std::string Where(const std::string& source, int line) { return source + ":" + std::to_string(line) + ": "; }

// Checks one input line; returns an empty string when it is valid.
std::string Validate(const nlohmann::json& line) {
  // One line may combine key, pointer and text, so each part is checked in turn and the first
  // problem is returned.
  if (line.contains("key")) {
    if (!line["key"].is_string()) return "\"key\" must be a string";
    // Apply() dereferences the same lookup unchecked, so an unknown name has to be caught here.
    if (!KeyFromName(line["key"].get<std::string>())) return "unknown key \"" + line["key"].get<std::string>() + "\"";
    if (!line.contains("down") || !line["down"].is_boolean()) return "a key line needs \"down\": true or false";
  }
  if (line.contains("pointer")) {
    const auto& phase = line["pointer"];
    if (!phase.is_string() || (phase != "down" && phase != "move" && phase != "up")) {
      return "\"pointer\" must be \"down\", \"move\" or \"up\"";
    }
    if (!line.contains("x") || !line["x"].is_number() || !line.contains("y") || !line["y"].is_number()) {
      return "a pointer line needs numeric \"x\" and \"y\"";
    }
    if (line.contains("finger") && !line["finger"].is_number_integer()) return "\"finger\" must be an integer";
  }
  if (line.contains("text") && !line["text"].is_string()) return "\"text\" must be a string";
  if (line.contains("query") && !line["query"].is_string()) return "\"query\" must be a string";
  return {};
}

}  // namespace

bool InputScript::IsInputKey(std::string_view key) {
  // The companions down, x, y and finger are listed too, so that a plain key or pointer line is
  // not taken for an extension line.
  static constexpr std::string_view INPUT_KEYS[] = {"frame", "key", "down", "pointer", "x", "y", "finger", "text"};
  for (std::string_view known : INPUT_KEYS) {
    if (known == key) return true;
  }
  return false;
}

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
    // Counts blank and comment lines too, so the number in an error matches the line in the file.
    ++number;
    // Carriage returns count as blank, so an empty line with Windows line ends is skipped.
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos || text[first] == '#') continue;
    // The false turns exceptions off; malformed text comes back as a discarded value instead.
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
    if (std::string problem = Validate(data); !problem.empty()) {
      error = Where(sourceName, number) + problem;
      return std::nullopt;
    }
    // Braced initialisers are evaluated left to right, so the frame is read before data is moved
    // away.
    script.lines_.push_back({data["frame"].get<std::int64_t>(), std::move(data), number});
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

std::vector<const ScriptLine*> InputScript::LinesFor(std::int64_t frame) const {
  std::vector<const ScriptLine*> found;
  for (const ScriptLine& line : lines_) {
    // The whole script is scanned, so its lines need not be sorted by frame.
    if (line.frame == frame) found.push_back(&line);
  }
  return found;
}

std::vector<const ScriptLine*> InputScript::Apply(std::int64_t frame, InputState& input) const {
  std::vector<const ScriptLine*> rest;
  for (const ScriptLine* line : LinesFor(frame)) {
    const nlohmann::json& data = line->data;
    bool consumed = false;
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
    // {"frame": 3, "key": "space", "down": true, "query": "A"} presses the key and is also
    // returned, because query is no input key. A line holding just a frame is returned as well.
    if (!consumed || HasOtherKeys(data)) rest.push_back(line);
  }
  return rest;
}

}  // namespace engine
