/*
 * Keeps typed settings in memory and mirrors them to a JSON file in which each key maps to a
 * one-field object such as {"int": 3}. The constructor calls Load once; getters and setters then
 * work on values_ alone, and Save turns that map back into JSON text for WriteAtomically.
 * EncodeFloat and DecodeFloat are a pair and must change together. dirty_ links the two halves:
 * edits and a damaged file set it, Save does nothing while it is clear, and only a successful
 * write clears it.
 */
#include "engine/settings/SettingsStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/base/DataDirectory.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Load treats a file with another number as damaged and moves it aside, so raising this needs a
// reader for the older format first.
constexpr int kFormat = 1;
// The tag keeps the type apart from the number's spelling, so a whole float still loads as a
// float. Renaming a tag makes existing files fail to load.
constexpr const char* kIntTag = "int";
constexpr const char* kFloatTag = "float";
constexpr const char* kStringTag = "string";

std::string ErrnoText(int error) { return std::generic_category().message(error); }

std::string Quoted(const fs::path& path) { return '"' + path.string() + '"'; }

// JSON has no NaN or infinity, so those are stored as strings. Finite values use the
// shortest decimal that reads back as the same float ("0.8", not "0.800000011920929"),
// falling back to the exact double when that decimal would not round-trip.
Json EncodeFloat(float value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  char buffer[64];
  // With no format given, to_chars writes the fewest digits that identify the float. They are read
  // back as a double because that is the type nlohmann stores and prints.
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  double shortest = 0.0;
  const auto read = std::from_chars(buffer, written.ptr, shortest);
  // The sign is compared separately because -0.0 == 0.0 is true.
  if (written.ec == std::errc{} && read.ec == std::errc{} && static_cast<float>(shortest) == value &&
      std::signbit(shortest) == std::signbit(value)) {
    return shortest;
  }
  return static_cast<double>(value);
}

// Accepts JSON integers too, so {"float": 2} loads as 2.0. An empty result makes Load refuse the
// whole file.
std::optional<float> DecodeFloat(const Json& json) {
  if (json.is_string()) {
    const auto& text = json.get_ref<const std::string&>();
    if (text == "nan") return std::numeric_limits<float>::quiet_NaN();
    if (text == "inf") return std::numeric_limits<float>::infinity();
    if (text == "-inf") return -std::numeric_limits<float>::infinity();
    return std::nullopt;
  }
  if (!json.is_number()) return std::nullopt;
  const double value = json.get<double>();
  // Reject values that would overflow the float. The bound is halfway between the largest
  // float and 2^128: the shortest decimal of the largest float ("3.4028235e+38") lies a
  // little above that float yet still rounds to it.
  constexpr double kOverflow = 0x1.ffffffp127;
  // 3.4028235e38 passes and 1e39 is refused. The negated form would also refuse a NaN, for which
  // every comparison is false.
  if (!(std::fabs(value) < kOverflow)) return std::nullopt;
  return static_cast<float>(value);
}

std::optional<int> DecodeInt(const Json& json) {
  // nlohmann stores 3.0 as a floating-point number, so it is refused here although its value is
  // whole.
  if (!json.is_number_integer()) return std::nullopt;
  // Large unsigned values need their own branch: 18446744073709551615 read as a signed 64-bit
  // number would turn into -1 and pass the range check below.
  if (json.is_number_unsigned()) {
    const auto value = json.get<std::uint64_t>();
    if (value > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<int>(value);
  }
  const auto value = json.get<std::int64_t>();
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
    return std::nullopt;
  }
  return static_cast<int>(value);
}

// Writes `bytes` to `target` so that a crash leaves either the old or the new file: the data
// goes to a temporary file in the same folder, is synced, then renamed over the target.
bool WriteAtomically(const fs::path& target, std::string_view bytes, std::string& problem) {
  // A bare file name has an empty parent path, which could be neither created nor opened for the
  // folder sync.
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) {
    problem = "cannot create folder " + Quoted(folder) + ": " + error.message();
    return false;
  }

  // The process id keeps two processes apart and the counter keeps saves within one process apart,
  // so their temporary names differ.
  static std::atomic<unsigned> counter{0};
  fs::path temp = target;
  temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);

  // O_EXCL makes the open fail if the name already exists, rather than writing into another file.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    problem = "cannot create temporary file " + Quoted(temp) + ": " + ErrnoText(errno);
    return false;
  }
  // For failures while fd is still open. errno is copied first because close and unlink may
  // overwrite it before the message is built.
  auto fail = [&](const std::string& what) {
    const int savedErrno = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    problem = what + " " + Quoted(temp) + ": " + ErrnoText(savedErrno);
    return false;
  };

  std::size_t offset = 0;
  while (offset < bytes.size()) {
    // write may take fewer bytes than asked. If it takes 4096 of 10000, the next round starts at
    // offset 4096 with 5904 left.
    const ssize_t n = ::write(fd, bytes.data() + offset, bytes.size() - offset);
    if (n < 0) {
      // A signal arrived before anything was written, so the same range is tried again.
      if (errno == EINTR) continue;
      return fail("cannot write");
    }
    offset += static_cast<std::size_t>(n);
  }
  // The data must reach the disk before the rename does; otherwise a crash could leave the target
  // name on an incomplete file.
  if (::fsync(fd) != 0) return fail("cannot sync");
  // This path does not use fail, which would close fd a second time, when the number might already
  // belong to another open file.
  if (::close(fd) != 0) {
    const int savedErrno = errno;
    ::unlink(temp.c_str());
    problem = "cannot close " + Quoted(temp) + ": " + ErrnoText(savedErrno);
    return false;
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    const int savedErrno = errno;
    ::unlink(temp.c_str());
    problem = "cannot replace " + Quoted(target) + ": " + ErrnoText(savedErrno);
    return false;
  }

  // Sync the folder so the rename itself survives a crash; the data is already safe, so a
  // failure here is not reported.
  const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd >= 0) {
    ::fsync(folderFd);
    ::close(folderFd);
  }
  return true;
}

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file)) { Load(); }

// Fills a local map and takes it over only if the whole file is accepted, so one bad entry refuses
// all of them.
void SettingsStore::Load() {
  std::error_code error;
  const fs::file_status status = fs::status(file_, error);
  // Tested before error, because status may set an error code for a missing file as well. dirty_
  // stays false, so a Save without edits creates no file.
  if (status.type() == fs::file_type::not_found) return;  // First run: defaults.
  if (error) {
    Log::Error("SettingsStore: cannot access " + Quoted(file_) + ": " + error.message() + "; using defaults");
    return;
  }
  if (!fs::is_regular_file(status)) {
    // Not ours to move away; Save will report that it cannot replace it.
    Log::Error("SettingsStore: " + Quoted(file_) + " is not a regular file; using defaults");
    return;
  }

  std::ifstream in(file_, std::ios::binary);
  // The extra parentheses around the first iterator stop this line from being parsed as a function
  // declaration.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // An unopened stream merely yields empty text. Without this test it would be taken for damaged
  // JSON and the file moved aside.
  if (!in.is_open() || in.bad()) {
    Log::Error("SettingsStore: cannot read " + Quoted(file_) + "; using defaults");
    return;
  }

  std::string problem;
  decltype(values_) loaded;
  try {
    // On a const object, operator[] requires the key to exist, which is why each test below calls
    // contains first.
    const Json root = Json::parse(text);
    if (!root.is_object()) {
      problem = "top level is not an object";
    } else if (!root.contains("format") || !root["format"].is_number_integer()) {
      problem = "missing format number";
    } else if (root["format"].get<std::int64_t>() != kFormat) {
      problem = "unsupported format " + root["format"].dump();
    } else if (!root.contains("values") || !root["values"].is_object()) {
      problem = "missing \"values\" object";
    } else {
      for (const auto& [key, entry] : root["values"].items()) {
        std::optional<Value> value;
        // An entry with no tag, several tags, an unknown tag or a value that does not fit its tag
        // leaves `value` empty.
        if (entry.is_object() && entry.size() == 1) {
          const auto only = entry.begin();
          const std::string& tag = only.key();
          const Json& raw = only.value();
          if (tag == kIntTag) {
            if (auto v = DecodeInt(raw)) value = *v;
          } else if (tag == kFloatTag) {
            if (auto v = DecodeFloat(raw)) value = *v;
          } else if (tag == kStringTag) {
            if (raw.is_string()) value = raw.get<std::string>();
          }
        }
        if (!value) {
          problem = "bad value for key \"" + key + "\": " + entry.dump();
          break;
        }
        loaded.emplace(key, std::move(*value));
      }
    }
  } catch (const Json::exception& e) {
    problem = e.what();
  }

  if (problem.empty()) {
    values_ = std::move(loaded);
    return;
  }

  // Keep the damaged file for inspection instead of overwriting it on the next Save.
  fs::path damaged = file_;
  damaged += ".damaged";
  // On POSIX the rename replaces an earlier ".damaged" file, so only the latest one is kept.
  fs::rename(file_, damaged, error);
  const std::string kept =
      error ? "could not move it to " + Quoted(damaged) + ": " + error.message() : "moved it to " + Quoted(damaged);
  Log::Error("SettingsStore: " + Quoted(file_) + " is damaged (" + problem + "); " + kept + "; using defaults");
  // Without this, a Save with no edits would return early and write no fresh file.
  dirty_ = true;
}

template <typename T>
const T* SettingsStore::Find(std::string_view key) const {
  const auto it = values_.find(key);
  return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

// Ignores the type, so this can be true while a getter for another type still returns its default.
bool SettingsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

// Nothing is converted between types: after SetFloat("volume", 1.0f), GetInt("volume", 5) returns
// 5.
int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
  const int* value = Find<int>(key);
  return value != nullptr ? *value : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
  const float* value = Find<float>(key);
  return value != nullptr ? *value : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const std::string* value = Find<std::string>(key);
  return value != nullptr ? *value : std::string(defaultValue);
}

// Replaces the type along with the value, and marks the store dirty even when the new value equals
// the old one.
void SettingsStore::Set(std::string_view key, Value value) {
  values_.insert_or_assign(std::string(key), std::move(value));
  dirty_ = true;
}

void SettingsStore::SetInt(std::string_view key, int value) { Set(key, value); }
void SettingsStore::SetFloat(std::string_view key, float value) { Set(key, value); }
void SettingsStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

// An absent key leaves dirty_ alone, which spares the next Save a needless write.
void SettingsStore::DeleteKey(std::string_view key) {
  const auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
}

void SettingsStore::DeleteAll() {
  if (values_.empty()) return;
  values_.clear();
  dirty_ = true;
}

// Having nothing to write counts as success. After a failed write dirty_ stays set, so the next
// call tries again.
bool SettingsStore::Save() {
  if (!dirty_) return true;

  Json values = Json::object();
  for (const auto& [key, value] : values_) {
    Json entry = Json::object();
    if (const int* i = std::get_if<int>(&value)) {
      entry[kIntTag] = *i;
    } else if (const float* f = std::get_if<float>(&value)) {
      entry[kFloatTag] = EncodeFloat(*f);
    } else {
      entry[kStringTag] = std::get<std::string>(value);
    }
    values[key] = std::move(entry);
  }
  // nlohmann turns a list of pairs that each start with a string into an object, so this is
  // {"format": ..., "values": ...} and not an array.
  const Json root = {{"format", kFormat}, {"values", std::move(values)}};
  // Invalid UTF-8 in a key or string is written as U+FFFD rather than failing the whole save.
  const std::string text = root.dump(2, ' ', false, Json::error_handler_t::replace) + '\n';

  std::string problem;
  if (!WriteAtomically(file_, text, problem)) {
    Log::Error("SettingsStore: cannot save " + Quoted(file_) + ": " + problem);
    return false;
  }
  dirty_ = false;
  return true;
}

const std::filesystem::path& SettingsStore::File() const { return file_; }

std::filesystem::path SettingsStore::DefaultFile() { return DataDirectory() / "settings.json"; }

}  // namespace engine
