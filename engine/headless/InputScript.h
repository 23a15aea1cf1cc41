#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Input.h"

namespace engine {

// A scripted input file: one JSON object per line, each stamped with the frame (counted from
// 1) in which it applies; lines come in frame order (several may share a frame). Recognised lines:
//   {"frame": 3, "key": "space", "down": true}
//   {"frame": 5, "pointer": "down" | "move" | "up", "x": 100, "y": 200, "finger": 0}
//   {"frame": 6, "text": "닌자"}
//   {"frame": 9, "query": "Managers/MusicSource"}
// Lines with other keys are kept for extensions to interpret. Blank lines and lines
// starting with '#' are skipped. Recordings are written in the same format.
struct ScriptLine {
  std::int64_t frame = 0;
  nlohmann::json data;
  int lineNumber = 0;
};

class InputScript {
 public:
  // Parses the whole script; on the first bad line returns nullopt with `error` set to a
  // message naming the line.
  static std::optional<InputScript> Parse(std::istream& in, const std::string& sourceName, std::string& error);
  static std::optional<InputScript> Load(const std::filesystem::path& file, std::string& error);

  // The lines that apply in `frame`, in file order.
  std::vector<const ScriptLine*> LinesFor(std::int64_t frame) const;
  const std::vector<ScriptLine>& Lines() const { return lines_; }

  // Feeds the input lines of `frame` into `input`; returns the other lines (queries and
  // extension lines) for the caller.
  std::vector<const ScriptLine*> Apply(std::int64_t frame, InputState& input) const;

  // True for the keys of the input lines above ("frame", "key", "pointer", ...).
  static bool IsInputKey(std::string_view key);
  static bool HasOtherKeys(const nlohmann::json& data);

 private:
  std::vector<ScriptLine> lines_;
};

}  // namespace engine
