/*
 * Checks an address's scheme, then passes it to the replaceable launcher or to xdg-open, waiting
 * for the latter to exit.
 */
#include "engine/base/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include "engine/base/Log.h"

extern char** environ;

namespace engine {
namespace {

std::function<bool(const std::string&)>& Launcher() {
  static std::function<bool(const std::string&)> launcher;
  return launcher;
}

// The match is case-sensitive and anchored at the start, so "file:" addresses and those with a
// leading dash or space are refused.
bool HasWebScheme(std::string_view url) { return url.starts_with("https://") || url.starts_with("http://"); }

bool SpawnXdgOpen(const std::string& url) {
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t child = 0;
  if (posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
    Log::Error("OpenURL: xdg-open could not be started");
    return false;
  }
  // xdg-open hands over to the browser and exits; reap it so no zombie is left.
  int status = 0;
  // Blocks the caller until xdg-open exits; a non-zero exit status or death by a signal also makes
  // OpenUrl return false.
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool OpenUrl(std::string_view url) {
  const std::string address(url);
  if (!HasWebScheme(address)) {
    Log::Error("OpenURL refused (not an http or https address): " + address);
    return false;
  }
  return Launcher() ? Launcher()(address) : SpawnXdgOpen(address);
}

void SetUrlLauncherForTesting(std::function<bool(const std::string&)> launcher) { Launcher() = std::move(launcher); }

}  // namespace engine
