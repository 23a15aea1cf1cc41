/*
 * Turns raw key, pointer and text events into one state per frame and tags each new press with the
 * reader that may see it. Queued events wait until BeginFrame applies them in arrival order and
 * asks TopReader who owns a press that starts. Adding or removing a modal layer runs Disown at
 * once, so presses can lose their reader between two BeginFrame calls. The static Input reads at
 * the end pass GAME to the current engine's InputState.
 */
#include "engine/core/Input.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {
namespace {
// The reader of a press whose reader was covered or went: nobody reads it until it is released.
constexpr char NOBODY_TAG = 0;
// Its address differs from GAME (null) and from every layer's address, so no reader's comparison
// matches it.
const InputState::Reader NOBODY = &NOBODY_TAG;

// Indexed by the enum value, so the order must match Key: "a" is entry 10, as is Key::A. A missing
// name would still compile and leave an empty entry at the end.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> KEY_NAMES{
    "left", "right", "up", "down", "space", "escape", "return", "backspace", "tab", "f12", "a", "d", "s", "w"};
}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
  for (std::size_t i = 0; i < KEY_NAMES.size(); ++i) {
    if (KEY_NAMES[i] == name) return static_cast<Key>(i);
  }
  return std::nullopt;
}

// Key::Count is out of range and makes at() throw.
std::string_view KeyName(Key key) { return KEY_NAMES.at(static_cast<std::size_t>(key)); }

void InputState::QueueKey(Key key, bool down) { queuedKeys_.push_back({key, down}); }

void InputState::QueuePointer(int fingerId, TouchPhase phase, Vec2 position) {
  queuedPointers_.push_back({fingerId, phase, position});
}

void InputState::QueueText(std::string text) { queuedText_ += text; }

void InputState::BeginFrame() {
  pressed_.fill(false);
  released_.fill(false);
  for (const KeyEvent& event : queuedKeys_) {
    const std::size_t i = Index(event.key);
    // A repeated down for a held key is no new press and keeps its owner. Down and up within one
    // frame leave pressed_ and released_ set and held_ false.
    if (event.down && !held_[i]) {
      pressed_[i] = true;
      keyOwner_[i] = TopReader();
    }
    if (!event.down && held_[i]) released_[i] = true;
    held_[i] = event.down;
  }
  queuedKeys_.clear();
  text_ = std::move(queuedText_);
  queuedText_.clear();

  // Touches that ended last frame are gone; the rest are stationary until an event moves them.
  std::erase_if(touches_,
                [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  // Done after ended touches are dropped and before new events, so an owner lasts through the
  // frame of its release and a reused finger id starts without one.
  std::erase_if(fingerOwners_, [this](const std::pair<int, Reader>& owner) {
    return std::none_of(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == owner.first; });
  });
  for (Touch& touch : touches_) {
    touch.phase = TouchPhase::Stationary;
    touch.deltaPosition = {};
  }
  mousePressed_ = false;
  mouseReleased_ = false;
  std::vector<int> beganThisFrame;
  for (const PointerEvent& event : queuedPointers_) {
    if (event.phase == TouchPhase::Began) beganThisFrame.push_back(event.fingerId);
    auto it =
        std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == event.fingerId; });
    if (event.phase == TouchPhase::Began) {
      if (it == touches_.end()) {
        touches_.push_back({event.fingerId, event.position, {}, TouchPhase::Began});
        // Only owners other than the game are stored; FingerOwner reads a missing entry as GAME.
        if (const Reader top = TopReader(); top != GAME) fingerOwners_.emplace_back(event.fingerId, top);
      } else {
        it->deltaPosition += event.position - it->position;
        it->position = event.position;
      }
    } else if (it != touches_.end()) {
      // Deltas add up over the frame: from x 10 to 14 and then 15 gives 5. Events for a finger
      // that is not down are ignored.
      it->deltaPosition += event.position - it->position;
      it->position = event.position;
      // A move in the frame a touch began must not hide its Began phase; an end or cancel does
      // replace it.
      if (it->phase != TouchPhase::Began || event.phase != TouchPhase::Moved) it->phase = event.phase;
    }
  }
  queuedPointers_.clear();
  // The mouse follows the first touch.
  if (!touches_.empty()) {
    const Touch& first = touches_.front();
    mousePosition_ = first.position;
    // A tap that starts and ends within one frame still counts as a press.
    if (std::find(beganThisFrame.begin(), beganThisFrame.end(), first.fingerId) != beganThisFrame.end()) {
      mousePressed_ = true;
    }
    if (first.phase == TouchPhase::Ended || first.phase == TouchPhase::Canceled) mouseReleased_ = true;
    mouseHeld_ = first.phase != TouchPhase::Ended && first.phase != TouchPhase::Canceled;
  } else {
    mouseHeld_ = false;
  }
}

InputState::Reader InputState::TopReader() const {
  // max_element wants a "less than", hence the swapped arguments. With orders 5, 5 and 3, the
  // later added of the two 5s wins.
  const auto top =
      std::max_element(modals_.begin(), modals_.end(), [](const Modal& a, const Modal& b) { return Above(b, a); });
  return top != modals_.end() ? top->layer : GAME;
}

InputState::Reader InputState::FingerOwner(int fingerId) const {
  for (const auto& [finger, owner] : fingerOwners_) {
    if (finger == fingerId) return owner;
  }
  return GAME;
}

std::vector<Touch> InputState::TouchesOf(Reader reader) const {
  std::vector<Touch> own;
  for (const Touch& touch : touches_) {
    if (FingerOwner(touch.fingerId) == reader) own.push_back(touch);
  }
  return own;
}

// Keys released this frame count too, since KeyReleasedBy still reads their owner. A game touch
// has no entry, so one is added to take it from the game.
template <class Keeps>
void InputState::Disown(Keeps keeps) {
  for (std::size_t i = 0; i < KEY_COUNT; ++i) {
    if ((held_[i] || pressed_[i] || released_[i]) && !keeps(keyOwner_[i])) keyOwner_[i] = NOBODY;
  }
  for (const Touch& touch : touches_) {
    if (keeps(FingerOwner(touch.fingerId))) continue;
    auto owner = std::find_if(fingerOwners_.begin(), fingerOwners_.end(),
                              [&](const std::pair<int, Reader>& entry) { return entry.first == touch.fingerId; });
    if (owner != fingerOwners_.end()) {
      owner->second = NOBODY;
    } else {
      fingerOwners_.emplace_back(touch.fingerId, NOBODY);
    }
  }
}

void InputState::AddModal(Reader layer, int order) {
  const auto same = [layer](const Modal& modal) { return modal.layer == layer; };
  if (layer == GAME || std::any_of(modals_.begin(), modals_.end(), same)) return;
  const Modal added{layer, order, ++modalsAdded_};
  // The new layer covers the game and every layer under it: their presses reach nobody now.
  Disown([&](Reader owner) {
    // GAME is never in modals_, so the game loses its presses even when the new layer goes in
    // beneath another. A layer at order 10 keeps its own when one at 5 is added.
    const auto modal =
        std::find_if(modals_.begin(), modals_.end(), [owner](const Modal& m) { return m.layer == owner; });
    return modal != modals_.end() && Above(*modal, added);
  });
  modals_.push_back(added);
}

void InputState::RemoveModal(Reader layer) {
  const auto removed =
      std::find_if(modals_.begin(), modals_.end(), [layer](const Modal& m) { return m.layer == layer; });
  if (removed == modals_.end()) return;
  modals_.erase(removed);
  // Presses of other readers stay as they are; those already with nobody do not return to the
  // game.
  Disown([layer](Reader owner) { return owner != layer; });
}

bool Input::GetKey(Key key) { return Engine::Current().Input().KeyHeldBy(InputState::GAME, key); }
bool Input::GetKeyDown(Key key) { return Engine::Current().Input().KeyPressedBy(InputState::GAME, key); }
bool Input::GetKeyUp(Key key) { return Engine::Current().Input().KeyReleasedBy(InputState::GAME, key); }
// Not filtered by reader: the game sees the position even while a layer owns the touch.
Vec2 Input::MousePosition() { return Engine::Current().Input().MousePosition(); }
bool Input::GetMouseButton() { return Engine::Current().Input().MouseHeldBy(InputState::GAME); }
bool Input::GetMouseButtonDown() { return Engine::Current().Input().MousePressedBy(InputState::GAME); }
bool Input::GetMouseButtonUp() { return Engine::Current().Input().MouseReleasedBy(InputState::GAME); }
std::size_t Input::TouchCount() { return Engine::Current().Input().TouchesOf(InputState::GAME).size(); }
// The index counts the game's own touches, so it can differ from the one in Touches(); at() throws
// past TouchCount().
Touch Input::GetTouch(std::size_t index) { return Engine::Current().Input().TouchesOf(InputState::GAME).at(index); }

}  // namespace engine
