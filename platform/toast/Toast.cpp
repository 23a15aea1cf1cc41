/*
 * Records each toast in one process-wide state and forwards it to the view, if one is set.
 */
#include "platform/toast/Toast.h"

#include "engine/base/Log.h"

namespace platform {
namespace {

struct ToastState {
  std::deque<std::string> history;
  IToastView* view = nullptr;
};

// Function-local so toasts shown during static start-up find the state ready.
ToastState& State() {
  static ToastState state;
  return state;
}

}  // namespace

void Toast::Show(std::string_view message) {
  ToastState& state = State();
  std::string text(message);
  engine::Log::Debug("Toast: " + text);
  state.history.push_back(text);
  // Trimming after each push keeps the limit: the 101st message drops the first.
  if (state.history.size() > HISTORY_LIMIT) state.history.pop_front();
  if (state.view != nullptr) state.view->Show(text, DURATION);
}

void Toast::SetView(IToastView* view) { State().view = view; }

// Refers to the live deque, so later toasts change what the caller sees.
const std::deque<std::string>& Toast::History() { return State().history; }

void Toast::ClearHistory() { State().history.clear(); }

}  // namespace platform
