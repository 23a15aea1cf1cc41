/*
 * Reads the story stage's two string lists from JSON into an object that starts with its defaults.
 * Load() checks the document as a whole, then ReadList() replaces one list at a time, so a bad key
 * doesn't affect the other. Values() keeps the first result for the rest of the process.
 */
#include "game/single_player/StorySettings.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/base/AssetDirectory.h"
#include "engine/base/Log.h"

namespace game {
namespace {

void ReadList(const nlohmann::json& data, const char* key, const std::filesystem::path& file,
              std::vector<std::string>& into) {
  auto it = data.find(key);
  // An empty array passes this check, because all_of is true for no elements, so a file can clear
  // the default names.
  const bool strings = it != data.end() && it->is_array() &&
                       std::all_of(it->begin(), it->end(), [](const nlohmann::json& v) { return v.is_string(); });
  if (!strings) {
    engine::Log::Error("Story settings " + file.string() + " lack the string list \"" + key + "\"");
    return;
  }
  into.clear();
  for (const nlohmann::json& value : *it) into.push_back(value.get<std::string>());
}

}  // namespace

bool StorySettings::MayTeleport(std::string_view displayName) const {
  // An empty name is refused even when the list contains an empty string.
  if (displayName.empty()) return false;
  return std::find(teleportNames.begin(), teleportNames.end(), displayName) != teleportNames.end();
}

std::filesystem::path StorySettings::File() {
  return engine::AssetDirectory() / "UI" / "StoryGame" / "StorySettings.json";
}

StorySettings StorySettings::Load(const std::filesystem::path& file) {
  StorySettings values;
  std::ifstream in(file);
  // With exceptions turned off, a stream that didn't open or malformed text yields a discarded
  // value, which the next check catches.
  const nlohmann::json data = nlohmann::json::parse(in, nullptr, false);
  if (!in.is_open() || data.is_discarded() || !data.is_object()) {
    engine::Log::Error("Story settings " + file.string() + " are missing or not a JSON object");
    return values;
  }
  ReadList(data, "teleportNames", file, values.teleportNames);
  ReadList(data, "bannerUrls", file, values.bannerUrls);
  return values;
}

const StorySettings& StorySettings::Values() {
  static const StorySettings values = Load(File());
  return values;
}

}  // namespace game
