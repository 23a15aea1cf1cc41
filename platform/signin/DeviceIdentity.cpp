/*
 * Keeps a random id and secret in one small JSON file, and makes new ones when the file is absent
 * or unusable. LoadOrCreate drives the rest: it checks the file's mode, lets Read pass the text to
 * Parse, and turns to RandomHex and Write when that yields no identity. Parse and ToText have to
 * agree on keys and lengths, since a later start must accept what an earlier one wrote. A damaged
 * file is moved aside before Write runs, because Write renames over the target path.
 */
#include "platform/signin/DeviceIdentity.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/base/DataDirectory.h"
#include "engine/base/Log.h"

namespace platform::signin {
namespace {

std::string RandomHex(std::size_t bytes) {
  // sodium_init returns 1 when the library is already initialised, so just a negative result is a
  // failure; LoadOrCreate recognises it by the empty string.
  if (sodium_init() < 0) return {};
  std::string raw(bytes, '\0');
  randombytes_buf(raw.data(), raw.size());
  // sodium_bin2hex also writes a terminating zero and needs room for it: 16 bytes take a buffer of
  // 33, and dropping the last character leaves the 32 digits Parse expects.
  std::string hex(bytes * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), reinterpret_cast<const unsigned char*>(raw.data()), raw.size());
  hex.pop_back();
  return hex;
}

// Upper-case digits are refused too; RandomHex produces lower case.
bool IsHex(const std::string& text, std::size_t length) {
  if (text.size() != length) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// A file that cannot be opened gives empty text, which is not JSON, so it ends as nullopt like
// damaged content.
std::optional<DeviceIdentity> Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return DeviceIdentity::Parse(text.str());
}

// Writes the identity to a temporary file created 0600, syncs it and renames it over `file`.
bool Write(const std::filesystem::path& file, const DeviceIdentity& identity, std::string& error) {
  std::error_code ignored;
  std::filesystem::create_directories(file.parent_path(), ignored);
  // The temporary file sits beside the target so that the rename stays within one file system and
  // replaces the old file in one step.
  const std::string temporary = file.string() + ".tmp";
  ::unlink(temporary.c_str());
  // O_EXCL fails on an existing name, which is why a leftover is unlinked first; the mode takes
  // effect only when open creates the file.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = "cannot create " + temporary + ": " + std::strerror(errno);
    return false;
  }
  const std::string text = identity.ToText();
  // A short write counts as a failure. The sync comes before the rename so that the final name
  // does not point at content still missing from the disk after a crash.
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
  ::close(fd);
  if (!written || ::rename(temporary.c_str(), file.c_str()) != 0) {
    error = "cannot write " + file.string() + ": " + std::strerror(errno);
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace

std::optional<DeviceIdentity> DeviceIdentity::Parse(std::string_view text) {
  // The last argument turns exceptions off: malformed text gives a discarded value, which is not
  // an object.
  const nlohmann::json data = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (!data.is_object()) return std::nullopt;
  const auto deviceId = data.find("deviceId");
  const auto secret = data.find("secret");
  if (deviceId == data.end() || secret == data.end() || !deviceId->is_string() || !secret->is_string()) {
    return std::nullopt;
  }
  DeviceIdentity identity;
  identity.deviceId = deviceId->get<std::string>();
  identity.secret = secret->get<std::string>();
  if (!IsHex(identity.deviceId, 32) || !IsHex(identity.secret, 64)) return std::nullopt;
  return identity;
}

std::string DeviceIdentity::ToText() const {
  return nlohmann::json{{"format", 1}, {"deviceId", deviceId}, {"secret", secret}}.dump() + "\n";
}

std::filesystem::path DeviceIdentity::DefaultFile() { return engine::DataDirectory() / "device-identity.json"; }

std::optional<DeviceIdentity> DeviceIdentity::LoadOrCreate(const std::filesystem::path& file, std::string& error) {
  struct stat info {};
  bool replaced = false;
  if (::stat(file.c_str(), &info) == 0) {
    if ((info.st_mode & 0077) != 0) {
      engine::Log::Error("Device identity " + file.string() + " was readable by others; it is now 0600");
      ::chmod(file.c_str(), 0600);
    }
    if (auto identity = Read(file)) return identity;
    const std::string damaged = file.string() + ".damaged";
    engine::Log::Error("Device identity " + file.string() + " is damaged; kept as " + damaged + ", a new one is made");
    std::error_code ignored;
    std::filesystem::rename(file, damaged, ignored);
    replaced = true;
  }
  // ToText leaves the replaced flag out, so it is true just in the run that made the replacement
  // and false once the file is read back.
  DeviceIdentity identity{RandomHex(16), RandomHex(32), replaced};
  if (identity.deviceId.empty() || identity.secret.empty()) {
    error = "no random source for the device identity";
    return std::nullopt;
  }
  if (!Write(file, identity, error)) return std::nullopt;
  return identity;
}

}  // namespace platform::signin
