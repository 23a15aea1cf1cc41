/*
 * Turns a JSON text or file into a lookup from map key to minimum seconds. Load reads the whole
 * file and hands it to Parse, which gives either a complete table or an error, never a partly
 * filled one.
 */
#include "services/room/FinishTimes.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "common/room_keys/RoomKeys.h"

namespace roomserver {

std::optional<FinishTimes> FinishTimes::Parse(std::string_view text, const std::string& source, std::string& error) {
  // With exceptions off, a syntax error comes back as a discarded value. An empty file ends here
  // too.
  const nlohmann::json body = nlohmann::json::parse(text, nullptr, false);
  if (body.is_discarded()) {
    error = source + ": is not JSON";
    return std::nullopt;
  }
  if (!body.is_object() || !body.contains("minimumSeconds") || !body["minimumSeconds"].is_object()) {
    error = source + ": \"minimumSeconds\" must be an object of map keys and seconds";
    return std::nullopt;
  }
  FinishTimes times;
  for (const auto& [key, value] : body["minimumSeconds"].items()) {
    // The type test must come first, because get<double> throws on a value that is not a number.
    // Zero is accepted.
    if (key.empty() || !value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0) {
      error = source + ": \"minimumSeconds\" of \"" + key + "\" must be a number of seconds, 0 or more";
      return std::nullopt;
    }
    times.minimumSeconds_.emplace(key, value.get<double>());
  }
  return times;
}

std::optional<FinishTimes> FinishTimes::Load(const std::string& path, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = path + ": the finish times file cannot be read";
    return std::nullopt;
  }
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (file.bad()) {
    error = path + ": the finish times file cannot be read";
    return std::nullopt;
  }
  return Parse(text, path, error);
}

std::string FinishTimes::MapKey(std::int32_t mode, std::int32_t map) {
  return std::string(common::room_keys::ModeName(mode)) + "/" + std::to_string(map);
}

std::optional<double> FinishTimes::MinimumSeconds(std::string_view mapKey) const {
  // The map's transparent comparator lets a string_view be looked up without building a string.
  auto it = minimumSeconds_.find(mapKey);
  if (it == minimumSeconds_.end()) return std::nullopt;
  return it->second;
}

}  // namespace roomserver
