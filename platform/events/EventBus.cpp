/*
 * Keeps listeners by event name, and observers that see broadcast names, in one state object
 * shared by the static methods. Adding appends a shared entry to a list; removing marks the entry
 * inactive and then erases it, and a broadcast under way checks that mark on its own copy of the
 * list. EventSubscription ties one add and its matching remove to the lifetime of an object.
 * Nothing here takes a lock.
 */
#include "platform/events/EventBus.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace platform {
namespace {

// Listeners and observers are held by shared_ptr so a broadcast can iterate over a snapshot:
// the snapshot keeps every std::function alive while it runs, even when it is removed
// meanwhile, and `active` tells the broadcast to skip entries removed after it started.
struct ListenerEntry {
  EventBus::ListenerId id;
  EventBus::Listener listener;
  bool active = true;
};

struct ObserverEntry {
  int id;
  std::function<void(std::string_view)> observer;
  bool active = true;
};

using ListenerList = std::vector<std::shared_ptr<ListenerEntry>>;

struct BusState {
  std::map<std::string, ListenerList, std::less<>> listeners;
  std::vector<std::shared_ptr<ObserverEntry>> observers;
  // Ids start at 1 because EventSubscription uses 0 for "empty". Clear leaves both counters alone,
  // so a stale id can't match a later listener.
  EventBus::ListenerId nextListenerId = 1;
  int nextObserverId = 1;
};

// Function-local so that static objects of other translation units may subscribe during
// start-up.
BusState& State() {
  static BusState state;
  return state;
}

}  // namespace

EventBus::ListenerId EventBus::AddListener(std::string_view eventName, Listener listener) {
  BusState& state = State();
  const ListenerId id = state.nextListenerId++;
  auto it = state.listeners.find(eventName);
  if (it == state.listeners.end()) it = state.listeners.emplace(std::string(eventName), ListenerList{}).first;
  it->second.push_back(std::make_shared<ListenerEntry>(ListenerEntry{id, std::move(listener)}));
  return id;
}

void EventBus::RemoveListener(std::string_view eventName, ListenerId id) {
  BusState& state = State();
  const auto it = state.listeners.find(eventName);
  if (it == state.listeners.end()) return;
  ListenerList& list = it->second;
  const auto entry = std::find_if(list.begin(), list.end(), [id](const auto& e) { return e->id == id; });
  if (entry == list.end()) return;
  (*entry)->active = false;
  list.erase(entry);
  // The map node may go even during a broadcast of this name, because Broadcast iterates over a
  // copy.
  if (list.empty()) state.listeners.erase(it);
}

void EventBus::Broadcast(std::string_view eventName) {
  BusState& state = State();
  if (!state.observers.empty()) {
    const auto observers = state.observers;
    for (const auto& entry : observers) {
      if (entry->active) entry->observer(eventName);
    }
  }
  // Looked up after the observers ran, so a listener that an observer has just added for this name
  // is still called.
  const auto it = state.listeners.find(eventName);
  if (it == state.listeners.end()) return;
  // A listener may erase the list or its map node, which would leave a loop over it->second with
  // dangling iterators.
  const ListenerList snapshot = it->second;
  for (const auto& entry : snapshot) {
    if (entry->active) entry->listener();
  }
}

std::size_t EventBus::ListenerCount(std::string_view eventName) {
  const BusState& state = State();
  const auto it = state.listeners.find(eventName);
  return it == state.listeners.end() ? 0 : it->second.size();
}

int EventBus::AddBroadcastObserver(std::function<void(std::string_view)> observer) {
  BusState& state = State();
  const int id = state.nextObserverId++;
  state.observers.push_back(std::make_shared<ObserverEntry>(ObserverEntry{id, std::move(observer)}));
  return id;
}

void EventBus::RemoveBroadcastObserver(int id) {
  auto& observers = State().observers;
  const auto entry =
      std::find_if(observers.begin(), observers.end(), [id](const auto& e) { return e->id == id; });
  if (entry == observers.end()) return;
  (*entry)->active = false;
  observers.erase(entry);
}

void EventBus::Clear() {
  BusState& state = State();
  // Marking comes before clearing: a broadcast that is under way owns a copy of the list and would
  // otherwise go on calling it.
  for (auto& [name, list] : state.listeners) {
    for (auto& entry : list) entry->active = false;
  }
  for (auto& entry : state.observers) entry->active = false;
  state.listeners.clear();
  state.observers.clear();
}

EventSubscription::EventSubscription(std::string_view eventName, EventBus::Listener listener)
    : eventName_(eventName), id_(EventBus::AddListener(eventName, std::move(listener))) {}

EventSubscription::~EventSubscription() { Reset(); }

// The source is left with id 0, so its destructor does nothing and the listener is removed once,
// by the new owner.
EventSubscription::EventSubscription(EventSubscription&& other) noexcept
    : eventName_(std::move(other.eventName_)), id_(std::exchange(other.id_, 0)) {}

EventSubscription& EventSubscription::operator=(EventSubscription&& other) noexcept {
  if (this != &other) {
    // Without this, the listener held so far would stay registered with nobody left to remove it.
    Reset();
    eventName_ = std::move(other.eventName_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

void EventSubscription::Reset() {
  if (id_ == 0) return;
  // Zeroing id_ here makes a second Reset, or the destructor after it, return early.
  EventBus::RemoveListener(eventName_, std::exchange(id_, 0));
  eventName_.clear();
}

}  // namespace platform
