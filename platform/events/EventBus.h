#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

namespace detail {
struct BusState;
}

// Publish/subscribe bus for argument-less events, keyed by event name. Each engine has its
// own bus (an engine module), so several game clients in one process hear only their own
// events; the static calls reach the bus of Engine::Current(), the engine running the frame
// or, between frames, the one constructed last. Without any engine a broadcast reaches
// nobody and a count is 0, while adding a listener or observer throws std::logic_error.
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

  // Returns a non-zero id, never reused by the same bus.
  static ListenerId AddListener(std::string_view eventName, Listener listener);
  // Unknown ids, or an id registered under another name, are ignored.
  static void RemoveListener(std::string_view eventName, ListenerId id);
  // Calls the listeners of `eventName` in the order they were added; no listener is fine.
  static void Broadcast(std::string_view eventName);
  static std::size_t ListenerCount(std::string_view eventName);

  // Observers see the name of every broadcast, before its listeners run.
  static int AddBroadcastObserver(std::function<void(std::string_view)> observer);
  static void RemoveBroadcastObserver(int id);
};

// Keeps a listener registered on the current engine's bus for the lifetime of the object;
// it removes it from that bus even when another engine is current by then, and does nothing
// once that engine is gone.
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
  std::weak_ptr<detail::BusState> bus_;
  std::string eventName_;
  EventBus::ListenerId id_ = 0;
};

}  // namespace platform
