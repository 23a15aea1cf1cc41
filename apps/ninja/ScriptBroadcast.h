#pragma once

#include <string>
#include <string_view>

namespace engine {
class HeadlessRunner;
class InputScript;
}  // namespace engine

namespace apps {

// A headless input script line {"frame": N, "broadcast": "OLD_VERSION"} sends that game event
// through the event bus before frame N runs, as the service that owns it would: a run can
// open what the event opens (the update notice, the custom-id sign-in) without that service.
inline constexpr std::string_view BROADCAST_KEY = "broadcast";

// Empty, or the first line whose "broadcast" is not a string.
std::string CheckScriptBroadcasts(const engine::InputScript& script);
void AddBroadcastCommand(engine::HeadlessRunner& runner);

}  // namespace apps
