/*
 * Keeps one state for the whole program: the installed handlers and a record of what was asked.
 * Quit and CopyText record the request first and then call their handler if one is set.
 */
#include "game/screens/main/DesktopActions.h"

#include "engine/base/Log.h"

namespace game {
namespace {

struct State {
  DesktopActions::Handlers handlers;
  int quits = 0;
  std::string copied;
};

// The state is created on first use, so it is ready for any caller.
State& Current() {
  static State state;
  return state;
}

}  // namespace

void DesktopActions::SetHandlers(Handlers handlers) { Current().handlers = std::move(handlers); }

void DesktopActions::Quit() {
  State& state = Current();
  ++state.quits;
  engine::Log::Debug("Quit requested");
  if (state.handlers.quit) state.handlers.quit();
}

void DesktopActions::CopyText(std::string_view text) {
  State& state = Current();
  state.copied = std::string(text);
  if (state.handlers.copyText) state.handlers.copyText(state.copied);
}

int DesktopActions::QuitRequests() { return Current().quits; }

const std::string& DesktopActions::CopiedText() { return Current().copied; }

// Clears only the record; the installed handlers stay.
void DesktopActions::Reset() {
  Current().quits = 0;
  Current().copied.clear();
}

}  // namespace game
