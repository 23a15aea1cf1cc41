#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::signin {

// This device's sign-in identity: a random device id and a random secret, kept in one file
// of the data folder that only the user may read (mode 0600). The backend links the device
// id to an account and gives out sign-in codes only for the matching secret.
struct DeviceIdentity {
  std::string deviceId;  // 32 hex digits
  std::string secret;    // 64 hex digits; never logged
  // Made just now in place of a damaged file: the account of the old identity, if it had
  // one, can no longer be reached from this device.
  bool replacedDamaged = false;

  // DataDirectory() / "device-identity.json".
  static std::filesystem::path DefaultFile();

  // Reads the file, or creates it with a new identity when there is none. A damaged file
  // (not JSON, another shape, a field missing or of the wrong type) is kept as
  // "<file>.damaged" (and logged) and replaced by a new identity; a file readable by others
  // is tightened to 0600. nullopt, with `error` set, when the file cannot be written.
  static std::optional<DeviceIdentity> LoadOrCreate(const std::filesystem::path& file, std::string& error);

  // The file's text read into an identity: {"format":1,"deviceId":hex,"secret":hex};
  // nullopt for anything else. Never throws.
  static std::optional<DeviceIdentity> Parse(std::string_view text);
  // The file's text for this identity; Parse reads it back.
  std::string ToText() const;
};

}  // namespace platform::signin
