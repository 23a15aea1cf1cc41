#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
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
//   {"frame": 6, "text": "kunai"}   (typed text, any UTF-8)
//   {"frame": 9, "query": "Managers/MusicSource"}
//   {"frame": 10, "wait": "LobbyCanvas/RoomWindow", "within": 1800}
//   {"frame": 11, "wait": "LobbyCanvas/Title/Status", "showing": "1"}
// A wait line holds the lines after it until the program's wait check (SetWaitCheck) passes
// for it ("wait" names the state, "showing" a text it shows), asked before each frame from
// the line's own on. The frames it held are added to the frames of every later line, so a
// script waits for a state rather than for a moment. It holds at most "within" frames
// (default DEFAULT_WAIT_FRAMES); past that the script stops there for good and WaitFailure()
// names the line. Without a check a wait passes at once.
// Lines with other keys are kept for extensions to interpret. Blank lines and lines
// starting with '#' are skipped. Recordings are written in the same format.
struct ScriptLine {
  std::int64_t frame = 0;
  nlohmann::json data;
  int lineNumber = 0;
};

class InputScript {
 public:
  static constexpr std::int64_t DEFAULT_WAIT_FRAMES = 3600;
  // True when the state a wait line names has come about.
  using WaitCheck = std::function<bool(const ScriptLine&)>;

  // Parses the whole script; on the first bad line returns nullopt with `error` set to a
  // message naming the line.
  static std::optional<InputScript> Parse(std::istream& in, const std::string& sourceName, std::string& error);
  static std::optional<InputScript> Load(const std::filesystem::path& file, std::string& error);

  // The lines that apply in `frame`, in file order.
  std::vector<const ScriptLine*> LinesFor(std::int64_t frame) const;
  const std::vector<ScriptLine>& Lines() const { return lines_; }

  // Feeds the input lines due in `frame` into `input`; returns the other lines (queries and
  // extension lines) for the caller. Frames are run frames, passed in increasing order; held
  // waits move the later lines on.
  std::vector<const ScriptLine*> Apply(std::int64_t frame, InputState& input) const;

  void SetWaitCheck(WaitCheck check) { waitCheck_ = std::move(check); }
  // Empty, or the message of the wait that held past its "within".
  const std::string& WaitFailure() const { return waitFailure_; }

  // True for the keys of the input lines above ("frame", "key", "pointer", ...).
  static bool IsInputKey(std::string_view key);
  static bool HasOtherKeys(const nlohmann::json& data);

 private:
  // False while the wait line holds the script in `frame` (or gave up).
  bool WaitPasses(const ScriptLine& line, std::int64_t frame) const;

  std::vector<ScriptLine> lines_;
  WaitCheck waitCheck_;
  // Where a run is: the next line to apply, the frames held so far, and the frame the
  // current wait began holding in (0: none). Apply advances them.
  mutable std::size_t next_ = 0;
  mutable std::int64_t held_ = 0;
  mutable std::int64_t waitingSince_ = 0;
  mutable std::string waitFailure_;
};

}  // namespace engine
