#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Vector.h"

namespace engine {

// Keys the game reads. The window layer and the headless input script both map onto these.
enum class Key : std::uint8_t { Left, Right, Up, Down, Space, Escape, Return, Backspace, Tab, F12, A, D, S, W, Count };

std::optional<Key> KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;       // screen pixels, origin bottom-left
  Vec2 deltaPosition;  // pixels moved since the last frame
  TouchPhase phase = TouchPhase::Began;
};

// Input of one frame. Producers (the window, the headless script) queue raw events at any
// time; BeginFrame applies them, so a frame sees one consistent state with the presses and
// releases of that frame. The mouse stands for the first touch.
//
// Every press (a key, a finger) belongs to one reader: the topmost modal layer when it began,
// else the game. A modal layer (a full-screen overlay or window, see engine::ModalLayer) takes
// the input while it is shown: the game and the layers under it no longer see the presses that
// begin then. A press whose reader is covered by a new layer, or whose layer goes, belongs to
// nobody until it is released, so the press that closes a layer goes nowhere else.
// The plain reads (GetKey, Touches, ...) give every press as it is, for the UI's own pointer
// routing and for recorders; the game reads its own presses (the `...By(GAME, ...)` reads,
// which Input's static reads give).
class InputState {
 public:
  // Who reads: the game, or a modal layer (any address that stays the same while it is shown).
  using Reader = const void*;
  static constexpr Reader GAME = nullptr;

  void QueueKey(Key key, bool down);
  void QueuePointer(int fingerId, TouchPhase phase, Vec2 position);
  void QueueText(std::string text);
  void BeginFrame();

  // A layer drawn at `order` (higher on top; of equal ones the later added). Adding one that
  // is there already, or removing one that is not, changes nothing.
  void AddModal(Reader layer, int order);
  void RemoveModal(Reader layer);
  bool HasModal() const { return !modals_.empty(); }
  // The reader of a press that begins now: the topmost layer, else GAME.
  Reader TopReader() const;

  // The presses of `reader` only.
  bool KeyHeldBy(Reader reader, Key key) const { return held_[Index(key)] && keyOwner_[Index(key)] == reader; }
  bool KeyPressedBy(Reader reader, Key key) const { return pressed_[Index(key)] && keyOwner_[Index(key)] == reader; }
  bool KeyReleasedBy(Reader reader, Key key) const { return released_[Index(key)] && keyOwner_[Index(key)] == reader; }
  std::vector<Touch> TouchesOf(Reader reader) const;
  bool MouseHeldBy(Reader reader) const { return mouseHeld_ && FirstTouchIsOf(reader); }
  bool MousePressedBy(Reader reader) const { return mousePressed_ && FirstTouchIsOf(reader); }
  bool MouseReleasedBy(Reader reader) const { return mouseReleased_ && FirstTouchIsOf(reader); }

  bool GetKey(Key key) const { return held_[Index(key)]; }
  bool GetKeyDown(Key key) const { return pressed_[Index(key)]; }
  bool GetKeyUp(Key key) const { return released_[Index(key)]; }

  Vec2 MousePosition() const { return mousePosition_; }
  bool GetMouseButton() const { return mouseHeld_; }
  bool GetMouseButtonDown() const { return mousePressed_; }
  bool GetMouseButtonUp() const { return mouseReleased_; }

  std::size_t TouchCount() const { return touches_.size(); }
  const Touch& GetTouch(std::size_t index) const { return touches_.at(index); }
  const std::vector<Touch>& Touches() const { return touches_; }
  const std::string& TextThisFrame() const { return text_; }

 private:
  struct KeyEvent {
    Key key;
    bool down;
  };
  struct PointerEvent {
    int fingerId;
    TouchPhase phase;
    Vec2 position;
  };
  struct Modal {
    Reader layer;
    int order;
    std::uint64_t added;  // of equal orders the later is on top
  };
  static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
  static bool Above(const Modal& a, const Modal& b) {
    return a.order != b.order ? a.order > b.order : a.added > b.added;
  }
  Reader FingerOwner(int fingerId) const;
  bool FirstTouchIsOf(Reader reader) const {
    return !touches_.empty() && FingerOwner(touches_.front().fingerId) == reader;
  }
  // Hands every press whose reader `keeps` refuses to nobody.
  template <class Keeps>
  void Disown(Keeps keeps);

  static constexpr std::size_t KEY_COUNT = static_cast<std::size_t>(Key::Count);
  std::array<bool, KEY_COUNT> held_{};
  std::array<bool, KEY_COUNT> pressed_{};
  std::array<bool, KEY_COUNT> released_{};
  std::vector<KeyEvent> queuedKeys_;
  std::vector<PointerEvent> queuedPointers_;
  std::string queuedText_;
  std::string text_;
  std::vector<Touch> touches_;
  Vec2 mousePosition_;
  bool mouseHeld_ = false;
  bool mousePressed_ = false;
  bool mouseReleased_ = false;
  std::array<Reader, KEY_COUNT> keyOwner_{};
  std::vector<std::pair<int, Reader>> fingerOwners_;  // fingers on the screen that are not the game's
  std::vector<Modal> modals_;
  std::uint64_t modalsAdded_ = 0;
};

// Static access to the game's input (InputState::GAME's presses) of the engine running the
// current frame.
class Input {
 public:
  static bool GetKey(Key key);
  static bool GetKeyDown(Key key);
  static bool GetKeyUp(Key key);
  static Vec2 MousePosition();
  static bool GetMouseButton();
  static bool GetMouseButtonDown();
  static bool GetMouseButtonUp();
  static std::size_t TouchCount();
  static Touch GetTouch(std::size_t index);
};

}  // namespace engine
