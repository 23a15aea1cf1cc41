#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace game {

// A multicast list of callbacks, each bound to the object that added it. Raising calls them
// synchronously, in the order they were added, on the caller's thread.
//
// A raise works on the list as it was when the raise began: a callback may add or remove
// callbacks (its own or others') or clear the list; the change applies from the next raise.
// Raises may nest.
template <class... Args>
class CallbackList {
 public:
  using Callback = std::function<void(Args...)>;

  // An owner may add several callbacks; an empty callback is ignored.
  void Add(const void* owner, Callback callback) {
    if (!callback) return;
    entries_.push_back({owner, std::make_shared<const Callback>(std::move(callback))});
  }
  // Takes out every callback `owner` added; nothing happens when it added none.
  void Remove(const void* owner) {
    std::erase_if(entries_, [owner](const Entry& entry) { return entry.owner == owner; });
  }
  void Clear() { entries_.clear(); }

  bool Contains(const void* owner) const {
    return std::any_of(entries_.begin(), entries_.end(), [owner](const Entry& entry) { return entry.owner == owner; });
  }
  std::size_t Size() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }

  void Raise(Args... args) const {
    if (entries_.empty()) return;
    const std::vector<Entry> snapshot = entries_;  // shares the callbacks, so removal during the raise is safe
    for (const Entry& entry : snapshot) (*entry.callback)(args...);
  }

 private:
  struct Entry {
    const void* owner;
    std::shared_ptr<const Callback> callback;
  };
  std::vector<Entry> entries_;
};

}  // namespace game
