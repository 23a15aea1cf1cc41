#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Hands a web address to the desktop's URL opener (xdg-open), started directly with the
// address as its one argument: no shell sees it. Only http and https addresses are passed
// on, so an address cannot turn into an option or a local command. Returns false when the
// address is refused or the opener cannot be started.
bool OpenUrl(std::string_view url);

// Replaces the launcher (tests); an empty function restores xdg-open.
void SetUrlLauncherForTesting(std::function<bool(const std::string&)> launcher);

}  // namespace engine
