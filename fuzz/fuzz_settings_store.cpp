// Any bytes as the settings file. A damaged file is moved aside whole with one error line
// naming it and leaves an empty store; an accepted file gives every value it holds, and
// those values survive a save and a fresh load unchanged.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/settings/SettingsStore.h"
#include "fuzz/FuzzCheck.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool SameFloat(float a, float b) {
  return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
}

// `store` and `other` hold the same value under every key of `values` (the file's "values").
void RequireSameValues(const engine::SettingsStore& store, const engine::SettingsStore& other,
                       const nlohmann::json& values) {
  for (const auto& [key, entry] : values.items()) {
    fuzz::Require(store.HasKey(key) && other.HasKey(key), "every key of an accepted file is kept");
    const std::string tag = entry.begin().key();
    if (tag == "int") {
      fuzz::Require(store.GetInt(key, 7) == other.GetInt(key, 8), "an int survives a save");
    } else if (tag == "float") {
      fuzz::Require(SameFloat(store.GetFloat(key, 7.0f), other.GetFloat(key, 8.0f)), "a float survives a save");
    } else {
      fuzz::Require(store.GetString(key, "7") == other.GetString(key, "8"), "a string survives a save");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Log::SetStderrEnabled(false);
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const fs::path file = fuzz::ScratchFolder::Write("settings.json", bytes);
  fs::path damaged = file;
  damaged += ".damaged";
  fs::remove(damaged);

  std::vector<std::string> errors;
  engine::ScopedLogSink sink([&](const engine::LogRecord& record) {
    if (record.level == engine::LogLevel::Error) errors.push_back(record.text);
  });
  engine::SettingsStore store(file);

  if (fs::exists(damaged)) {
    fuzz::Require(!fs::exists(file) && ReadAll(damaged) == bytes, "a damaged file is moved aside whole");
    fuzz::Require(errors.size() == 1 && errors.front().find(file.string()) != std::string::npos,
                  "a damaged file is reported once, by name");
    fuzz::Require(!store.HasKey(""), "a damaged file leaves an empty store");
    return 0;
  }
  fuzz::Require(errors.empty(), "an accepted file logs no error");
  const nlohmann::json root = nlohmann::json::parse(bytes, nullptr, false);
  fuzz::Require(root.is_object() && root.contains("values"), "an accepted file is an object with values");
  const nlohmann::json& values = root["values"];

  // Make the store dirty without changing its values, so Save writes them all.
  const std::string marker = "fuzz.marker.not-in-any-file";
  if (store.HasKey(marker)) return 0;
  store.SetInt(marker, 1);
  store.DeleteKey(marker);
  fuzz::Require(store.Save(), "an accepted store saves");
  errors.clear();
  engine::SettingsStore reloaded(file);
  fuzz::Require(errors.empty() && !fs::exists(damaged), "a saved store loads again");
  RequireSameValues(store, reloaded, values);
  return 0;
}
