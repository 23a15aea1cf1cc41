/*
 * Moves toasts from a waiting queue into at most four visible places, first in, first out.
 */
#include "platform/toast/ToastStack.h"

#include <algorithm>

namespace platform {

void ToastStack::Push(std::string message, float seconds) {
  waiting_.push_back({std::move(message), std::max(seconds, 0.0f), std::max(seconds, 0.0f)});
  Fill();
}

void ToastStack::Advance(float seconds) {
  for (Entry& entry : visible_) entry.remaining -= seconds;
  std::erase_if(visible_, [](const Entry& entry) { return entry.remaining <= 0.0f; });
  // Filling after the subtraction gives a newly shown toast its whole time.
  Fill();
}

void ToastStack::Fill() {
  while (visible_.size() < MAX_VISIBLE && !waiting_.empty()) {
    visible_.push_back(std::move(waiting_.front()));
    waiting_.pop_front();
  }
}

}  // namespace platform
