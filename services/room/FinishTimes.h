#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace roomserver {

// The shortest time a race of each map can take, from the start line's opening to the goal:
// a finish announced sooner is refused. Read from a JSON file
//   {"minimumSeconds": {"Racing/1": 9.5, "Racing/2": 12}}
// whose keys are MapKey(mode, map); a map the file does not name has no minimum.
class FinishTimes {
 public:
  // The times in `text`; nothing, with `error` naming `source` and the entry, when the text is
  // not of that shape (every value a finite number of seconds, not negative).
  static std::optional<FinishTimes> Parse(std::string_view text, const std::string& source, std::string& error);
  // The times in the file at `path`, as Parse; an unreadable file is an error too.
  static std::optional<FinishTimes> Load(const std::string& path, std::string& error);

  // "<mode name>/<map>": "Racing/3" for the room's "mode" 0 (or none) and "map" 3.
  static std::string MapKey(std::int32_t mode, std::int32_t map);

  // The minimum of `mapKey` in seconds, or nothing.
  std::optional<double> MinimumSeconds(std::string_view mapKey) const;

 private:
  std::map<std::string, double, std::less<>> minimumSeconds_;
};

}  // namespace roomserver
