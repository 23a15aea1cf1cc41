#pragma once

#include <string>

namespace apps {

// Points the data folder at profiles/NAME inside it for the rest of the run, so that several
// players can sign in on one machine: each profile keeps its own settings, device identity and
// log. `name` is a checked command-line profile name. False, with `error`, when the folder
// cannot be made.
bool UseProfile(const std::string& name, std::string& error);

}  // namespace apps
