#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Process-wide publish/subscribe bus for argument-less events, keyed by event name.
// Main-thread use only.
//
// Re-entrancy: a listener may add or remove listeners, or broadcast, while a broadcast runs.
// Each broadcast works on the listeners registered when it started: a listener added during
// it is not called by it, and a listener removed during it is not called afterwards in it.
// A listener that removes itself keeps running safely until it returns.
class EventBus {
 public:
  using Listener = std::function<void()>;
  using ListenerId = std::uint64_t;

  // Returns a non-zero id, unique for the life of the process (Clear does not reuse ids).
  static ListenerId AddListener(std::string_view eventName, Listener listener);
  // Unknown ids, or an id registered under another name, are ignored.
  static void RemoveListener(std::string_view eventName, ListenerId id);
  // Calls the listeners of `eventName` in the order they were added; no listener is fine.
  static void Broadcast(std::string_view eventName);
  static std::size_t ListenerCount(std::string_view eventName);

  // Observers see the name of every broadcast, before its listeners run.
  static int AddBroadcastObserver(std::function<void(std::string_view)> observer);
  static void RemoveBroadcastObserver(int id);

  // Drops every listener and observer (tests).
  static void Clear();
};

// Keeps a listener registered for the lifetime of the object.
class EventSubscription {
 public:
  EventSubscription() = default;
  EventSubscription(std::string_view eventName, EventBus::Listener listener);
  ~EventSubscription();

  EventSubscription(EventSubscription&& other) noexcept;
  EventSubscription& operator=(EventSubscription&& other) noexcept;
  EventSubscription(const EventSubscription&) = delete;
  EventSubscription& operator=(const EventSubscription&) = delete;

  // Removes the listener now; the subscription becomes empty.
  void Reset();
  bool Active() const { return id_ != 0; }

 private:
  std::string eventName_;
  EventBus::ListenerId id_ = 0;
};

}  // namespace platform
