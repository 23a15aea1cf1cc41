/*
 * Keeps the listeners and observers of one engine in a BusState owned by that engine's BusModule,
 * and runs them on a broadcast. The static EventBus calls look up the current engine's state each
 * time, while an EventSubscription remembers the state it registered with through a weak pointer.
 * Both ways of adding and removing a listener end in AddTo and RemoveFrom. Removal clears an
 * entry's `active` flag as well as erasing it, because a running broadcast works on a copy of the
 * list.
 */
#include "platform/events/EventBus.h"

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"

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

}  // namespace

namespace detail {

struct BusState {
  // The transparent std::less<> allows lookup by string_view without building a std::string.
  // RemoveFrom erases emptied lists, so a name stays here only while it has listeners.
  std::map<std::string, ListenerList, std::less<>> listeners;
  std::vector<std::shared_ptr<ObserverEntry>> observers;
  // Ids start at 1 because an EventSubscription uses id 0 to mean that it holds no listener.
  EventBus::ListenerId nextListenerId = 1;
  int nextObserverId = 1;
};

}  // namespace detail

namespace {

using detail::BusState;

// The bus of one engine. The state is shared so that a subscription can tell whether its
// engine, and so its bus, still exists.
class BusModule : public engine::EngineModule {
 public:
  explicit BusModule(engine::Engine& /*engine*/) {}
  std::shared_ptr<BusState> state = std::make_shared<BusState>();
};

// The current engine's bus; null without an engine.
BusState* CurrentBus() {
  engine::Engine* engine = engine::Engine::CurrentOrNull();
  return engine == nullptr ? nullptr : engine->OwnedModule<BusModule>().state.get();
}

// Returns the shared_ptr, not a raw pointer as CurrentBus does, so that EventSubscription can keep
// a weak reference to the bus.
std::shared_ptr<BusState> RequiredBus(std::string_view what) {
  engine::Engine* engine = engine::Engine::CurrentOrNull();
  if (engine == nullptr) throw std::logic_error("EventBus: no engine to add " + std::string(what) + " to");
  return engine->OwnedModule<BusModule>().state;
}

EventBus::ListenerId AddTo(BusState& state, std::string_view eventName, EventBus::Listener listener) {
  const EventBus::ListenerId id = state.nextListenerId++;
  auto it = state.listeners.find(eventName);
  if (it == state.listeners.end()) it = state.listeners.emplace(std::string(eventName), ListenerList{}).first;
  it->second.push_back(std::make_shared<ListenerEntry>(ListenerEntry{id, std::move(listener)}));
  return id;
}

void RemoveFrom(BusState& state, std::string_view eventName, EventBus::ListenerId id) {
  const auto it = state.listeners.find(eventName);
  if (it == state.listeners.end()) return;
  ListenerList& list = it->second;
  // The id is searched for only in this event's list, so the right id under another name removes
  // nothing.
  const auto entry = std::find_if(list.begin(), list.end(), [id](const auto& e) { return e->id == id; });
  if (entry == list.end()) return;
  (*entry)->active = false;
  list.erase(entry);
  // This destroys the list itself, so a broadcast must not touch its map iterator once listeners
  // have started running.
  if (list.empty()) state.listeners.erase(it);
}

}  // namespace

EventBus::ListenerId EventBus::AddListener(std::string_view eventName, Listener listener) {
  return AddTo(*RequiredBus("a listener of " + std::string(eventName)), eventName, std::move(listener));
}

void EventBus::RemoveListener(std::string_view eventName, ListenerId id) {
  if (BusState* state = CurrentBus()) RemoveFrom(*state, eventName, id);
}

void EventBus::Broadcast(std::string_view eventName) {
  BusState* state = CurrentBus();
  if (state == nullptr) return;
  if (!state->observers.empty()) {
    // Copied because an observer may add or remove observers, which would invalidate iteration
    // over the live vector.
    const auto observers = state->observers;
    for (const auto& entry : observers) {
      if (entry->active) entry->observer(eventName);
    }
  }
  // Looked up only after the observers have run, so a listener added by an observer is still
  // called in this broadcast.
  const auto it = state->listeners.find(eventName);
  if (it == state->listeners.end()) return;
  // Copies the pointers, not the functions, so `active` is shared with the live list. With
  // listeners A and B, if A removes B and adds C, B is skipped as inactive and C first runs in the
  // next broadcast.
  const ListenerList snapshot = it->second;
  for (const auto& entry : snapshot) {
    if (entry->active) entry->listener();
  }
}

std::size_t EventBus::ListenerCount(std::string_view eventName) {
  const BusState* state = CurrentBus();
  if (state == nullptr) return 0;
  const auto it = state->listeners.find(eventName);
  return it == state->listeners.end() ? 0 : it->second.size();
}

int EventBus::AddBroadcastObserver(std::function<void(std::string_view)> observer) {
  const std::shared_ptr<BusState> state = RequiredBus("a broadcast observer");
  const int id = state->nextObserverId++;
  state->observers.push_back(std::make_shared<ObserverEntry>(ObserverEntry{id, std::move(observer)}));
  return id;
}

void EventBus::RemoveBroadcastObserver(int id) {
  BusState* state = CurrentBus();
  if (state == nullptr) return;
  auto& observers = state->observers;
  const auto entry = std::find_if(observers.begin(), observers.end(), [id](const auto& e) { return e->id == id; });
  if (entry == observers.end()) return;
  (*entry)->active = false;
  observers.erase(entry);
}

EventSubscription::EventSubscription(std::string_view eventName, EventBus::Listener listener) : eventName_(eventName) {
  const std::shared_ptr<BusState> state = RequiredBus("a listener of " + eventName_);
  id_ = AddTo(*state, eventName, std::move(listener));
  bus_ = state;
}

EventSubscription::~EventSubscription() { Reset(); }

// Zeroing the source's id makes its destructor's Reset return at once; otherwise it could remove
// the listener that has just moved here.
EventSubscription::EventSubscription(EventSubscription&& other) noexcept
    : bus_(std::move(other.bus_)), eventName_(std::move(other.eventName_)), id_(std::exchange(other.id_, 0)) {}

EventSubscription& EventSubscription::operator=(EventSubscription&& other) noexcept {
  // Without this check, a self-move would remove the object's own listener in Reset.
  if (this != &other) {
    Reset();
    bus_ = std::move(other.bus_);
    eventName_ = std::move(other.eventName_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

void EventSubscription::Reset() {
  if (id_ == 0) return;
  // The lock fails once the engine's bus is destroyed; its listeners went with it, so only this
  // object's fields are left to clear.
  if (const std::shared_ptr<BusState> state = bus_.lock()) RemoveFrom(*state, eventName_, id_);
  id_ = 0;
  bus_.reset();
  eventName_.clear();
}

}  // namespace platform
