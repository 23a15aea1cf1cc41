#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/BackendClient.h"
#include "platform/signin/DeviceIdentity.h"

namespace platform::signin {

// What the game asks of the sign-in service.
struct SignInConfiguration {
  bool requestServerAuthCode = true;
  bool forceRefresh = false;
  std::vector<std::string> scopes;
};

// The desktop's platform sign-in service: "authenticating the local user" is proving this
// device's identity to the backend, which answers with a one-time authorization code; the
// game then signs in to the backend with that code, as it would with a phone's code.
// Main-thread use; the answer arrives through the backend client's poster.
class DeviceSignIn {
 public:
  DeviceSignIn(backend::BackendClient& client, std::filesystem::path identityFile = DeviceIdentity::DefaultFile());

  void Configure(SignInConfiguration configuration);
  void Initialize();
  void SetDebugLogging(bool enabled);
  void Activate();
  bool IsActive() const { return active_; }

  // Calls `done(true)` once a fresh authorization code is held, `done(false)` when the
  // identity cannot be read or made, the backend refuses it or cannot be reached, or the
  // service is not active; LastError() then says which.
  void Authenticate(std::function<void(bool)> done);
  bool IsAuthenticated() const { return authenticated_; }
  // Why the last authentication failed: the backend's error, or NotAllowed when it was not
  // asked (inactive, unconfigured, no identity).
  const backend::BackendError& LastError() const { return lastError_; }
  // The code of the last authentication; empty when none. It is good for one sign-in.
  const std::string& GetServerAuthCode() const { return code_; }
  void SignOut();

  // This device's id (loaded at Initialize); empty before.
  const std::string& DeviceId() const;
  // The identity was made at Initialize in place of a damaged file (see DeviceIdentity).
  bool IdentityReplaced() const { return identity_ && identity_->replacedDamaged; }

 private:
  void Debug(const std::string& text) const;

  backend::BackendClient& client_;
  std::filesystem::path identityFile_;
  SignInConfiguration configuration_;
  std::optional<DeviceIdentity> identity_;
  std::string code_;
  backend::BackendError lastError_;
  bool initialized_ = false, active_ = false, debug_ = false, authenticated_ = false;
};

}  // namespace platform::signin
