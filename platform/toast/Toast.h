#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace platform {

// Draws a toast: a short message at the bottom of the screen for `seconds`.
class IToastView {
 public:
  virtual ~IToastView() = default;
  virtual void Show(const std::string& message, float seconds) = 0;
};

// Process-wide toast entry point. Every message is logged and kept in a short history (so
// headless runs and tests can see it); it is also drawn when a view is set. Main-thread only.
class Toast {
 public:
  static constexpr float DURATION = 3.0f;
  static constexpr std::size_t HISTORY_LIMIT = 100;

  static void Show(std::string_view message);

  // The view is not owned; nullptr means headless (messages are only recorded).
  static void SetView(IToastView* view);

  // Oldest first, at most HISTORY_LIMIT messages.
  static const std::deque<std::string>& History();
  static void ClearHistory();
};

}  // namespace platform
