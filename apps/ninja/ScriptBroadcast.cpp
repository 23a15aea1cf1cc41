/*
 * Lets an input script send events: CheckScriptBroadcasts vets the values before the run, and the
 * command added to the runner passes each one to the event bus.
 */
#include "apps/ninja/ScriptBroadcast.h"

#include "engine/headless/HeadlessRunner.h"
#include "engine/headless/InputScript.h"
#include "platform/events/EventBus.h"

namespace apps {

std::string CheckScriptBroadcasts(const engine::InputScript& script) {
  for (const engine::ScriptLine& line : script.Lines()) {
    if (line.data.contains(BROADCAST_KEY) && !line.data[BROADCAST_KEY].is_string()) {
      return "input line " + std::to_string(line.lineNumber) + ": \"broadcast\" must be an event name";
    }
  }
  return {};
}

void AddBroadcastCommand(engine::HeadlessRunner& runner) {
  runner.AddCommand(std::string(BROADCAST_KEY), [](const engine::ScriptLine& line) {
    // get throws on a value that is not a string, so the script must have passed the check first.
    platform::EventBus::Broadcast(line.data[BROADCAST_KEY].get<std::string>());
  });
}

}  // namespace apps
