#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// Persistent key-value settings kept in one JSON file. Each value keeps its type (int, float
// or UTF-8 string); asking for a key with another type returns the default.
//
// Loading never fails: a missing file gives an empty store, and a damaged one is logged,
// moved aside to "<file>.damaged" and replaced by a fresh file on the next Save. Setters only
// change memory; Save writes the whole store atomically. Main-thread use only.
class SettingsStore {
 public:
  explicit SettingsStore(std::filesystem::path file);

  bool HasKey(std::string_view key) const;
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes the store to File() through a temporary file in the same folder that is synced
  // and renamed over the target, so the file on disk is always either the old or the new
  // content. Creates the folder if needed. Returns false (and logs) on failure; the previous
  // file is left untouched. Skips the write when nothing changed since the last load/save.
  bool Save();

  const std::filesystem::path& File() const;

  // DataDirectory() / "settings.json".
  static std::filesystem::path DefaultFile();

 private:
  using Value = std::variant<int, float, std::string>;

  void Load();
  template <typename T>
  const T* Find(std::string_view key) const;
  void Set(std::string_view key, Value value);

  std::filesystem::path file_;
  std::map<std::string, Value, std::less<>> values_;
  // True when memory differs from what the file is known to hold.
  bool dirty_ = false;
};

}  // namespace engine
