#pragma once

#include <cstddef>
#include <deque>
#include <string>

namespace platform {

// The toasts on screen and those waiting for room. Each is shown for its full time; when
// more than MAX_VISIBLE are up at once the rest wait in order, so none is lost.
class ToastStack {
 public:
  static constexpr std::size_t MAX_VISIBLE = 4;

  struct Entry {
    std::string message;
    float remaining = 0.0f;  // seconds still to show
    float total = 0.0f;      // seconds it is shown for
  };

  void Push(std::string message, float seconds);
  // Real seconds pass: finished toasts leave and waiting ones take their places.
  void Advance(float seconds);
  // Oldest first.
  const std::deque<Entry>& Visible() const { return visible_; }
  const std::deque<Entry>& Waiting() const { return waiting_; }

 private:
  void Fill();
  std::deque<Entry> visible_;
  std::deque<Entry> waiting_;
};

}  // namespace platform
