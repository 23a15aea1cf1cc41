/*
 * Turns key, pointer and text events queued between frames into one stable state per frame. The
 * Queue methods only append; BeginFrame replays the events in arrival order, empties the queues
 * and derives the mouse from the oldest touch. The static Input functions read that state from the
 * current engine, so their answers change only when BeginFrame runs.
 */
#include "engine/core/Input.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {
namespace {
// Indexed by Key, so the order must match the enum; a new key needs its name at the same position.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> KEY_NAMES{
    "left", "right", "up", "down", "space", "escape", "return", "backspace", "tab", "f12", "a", "d", "s", "w"};
}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
  for (std::size_t i = 0; i < KEY_NAMES.size(); ++i) {
    if (KEY_NAMES[i] == name) return static_cast<Key>(i);
  }
  return std::nullopt;
}

// Key::Count has no name and makes at() throw.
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
    // Edges come from comparing with the held state: a repeated down adds no press, while a fresh
    // down and up queued together set both pressed and released and leave the key not held.
    if (event.down && !held_[i]) pressed_[i] = true;
    if (!event.down && held_[i]) released_[i] = true;
    held_[i] = event.down;
  }
  queuedKeys_.clear();
  text_ = std::move(queuedText_);
  // A moved-from string has unspecified contents, so it is emptied before new text is appended.
  queuedText_.clear();

  // Touches that ended last frame are gone; the rest are stationary until an event moves them.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& touch : touches_) {
    touch.phase = TouchPhase::Stationary;
    touch.deltaPosition = {};
  }
  mousePressed_ = false;
  mouseReleased_ = false;
  std::vector<int> beganThisFrame;
  for (const PointerEvent& event : queuedPointers_) {
    if (event.phase == TouchPhase::Began) beganThisFrame.push_back(event.fingerId);
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == event.fingerId; });
    if (event.phase == TouchPhase::Began) {
      if (it == touches_.end()) {
        touches_.push_back({event.fingerId, event.position, {}, TouchPhase::Began});
      } else {
        // Deltas add up over the frame's events: from x 10, events at 14 and then 20 give 4 + 6 =
        // 10.
        it->deltaPosition += event.position - it->position;
        it->position = event.position;
      }
    } else if (it != touches_.end()) {
      it->deltaPosition += event.position - it->position;
      it->position = event.position;
      // A move in the frame the touch began keeps Began, so readers still see the start; an end or
      // cancel replaces it.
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
    // The ended touch stays listed for this frame, so its release is seen once; the next
    // BeginFrame erases it.
    if (first.phase == TouchPhase::Ended || first.phase == TouchPhase::Canceled) mouseReleased_ = true;
    mouseHeld_ = first.phase != TouchPhase::Ended && first.phase != TouchPhase::Canceled;
  } else {
    mouseHeld_ = false;
  }
}

bool Input::GetKey(Key key) { return Engine::Current().Input().GetKey(key); }
bool Input::GetKeyDown(Key key) { return Engine::Current().Input().GetKeyDown(key); }
bool Input::GetKeyUp(Key key) { return Engine::Current().Input().GetKeyUp(key); }
Vec2 Input::MousePosition() { return Engine::Current().Input().MousePosition(); }
bool Input::GetMouseButton() { return Engine::Current().Input().GetMouseButton(); }
bool Input::GetMouseButtonDown() { return Engine::Current().Input().GetMouseButtonDown(); }
bool Input::GetMouseButtonUp() { return Engine::Current().Input().GetMouseButtonUp(); }
std::size_t Input::TouchCount() { return Engine::Current().Input().TouchCount(); }
Touch Input::GetTouch(std::size_t index) { return Engine::Current().Input().GetTouch(index); }

}  // namespace engine
