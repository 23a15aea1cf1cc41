/*
 * Trades the stored device identity for a one-time code from the backend and holds that code until
 * sign-out or a later answer. Initialize, Activate and a configuration that asks for a code must
 * all be in place before Authenticate sends a request, in whichever order they were called. The
 * backend's answer is stored in the members before the caller's callback runs, so the callback can
 * read the code or the error.
 */
#include "platform/signin/DeviceSignIn.h"

#include "engine/base/Log.h"

namespace platform::signin {

DeviceSignIn::DeviceSignIn(backend::BackendClient& client, std::filesystem::path identityFile)
    : client_(client), identityFile_(std::move(identityFile)) {}

void DeviceSignIn::Configure(SignInConfiguration configuration) { configuration_ = std::move(configuration); }

void DeviceSignIn::Initialize() {
  std::string error;
  identity_ = DeviceIdentity::LoadOrCreate(identityFile_, error);
  if (!identity_) engine::Log::Error("Device sign-in: " + error);
  // Set even when no identity could be loaded, so Authenticate tests identity_ separately.
  initialized_ = true;
  Debug("initialized");
}

void DeviceSignIn::SetDebugLogging(bool enabled) { debug_ = enabled; }

void DeviceSignIn::Activate() {
  active_ = true;
  Debug("active");
}

const std::string& DeviceSignIn::DeviceId() const {
  // Static, because the function returns a reference that must outlive the call.
  static const std::string none;
  return identity_ ? identity_->deviceId : none;
}

void DeviceSignIn::Debug(const std::string& text) const {
  if (debug_) engine::Log::Debug("Device sign-in: " + text);
}

void DeviceSignIn::Authenticate(std::function<void(bool)> done) {
  // On this path the callback runs before Authenticate returns.
  if (!active_ || !initialized_ || !identity_ || !configuration_.requestServerAuthCode) {
    Debug("cannot authenticate (not configured, active or without an identity)");
    lastError_ = {backend::ErrorKind::NotAllowed, "the device sign-in is not active or has no identity"};
    if (done) done(false);
    return;
  }
  client_.RequestDeviceCode(identity_->deviceId, identity_->secret,
                            [this, done = std::move(done)](const backend::Result<std::string>& result) {
                              authenticated_ = result.Ok();
                              // A refusal also clears a code held from an earlier success.
                              code_ = result.Ok() ? *result.value : std::string();
                              if (!result.Ok()) {
                                lastError_ = result.error;
                                Debug("refused: " + result.error.message);
                              }
                              if (done) done(result.Ok());
                            });
}

void DeviceSignIn::SignOut() {
  authenticated_ = false;
  code_.clear();
  Debug("signed out");
}

}  // namespace platform::signin
