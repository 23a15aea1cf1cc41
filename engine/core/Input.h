#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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
class InputState {
 public:
  void QueueKey(Key key, bool down);
  void QueuePointer(int fingerId, TouchPhase phase, Vec2 position);
  void QueueText(std::string text);
  void BeginFrame();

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
  static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }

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
};

// Static access to the input of the engine running the current frame.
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
