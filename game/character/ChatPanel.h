#pragma once

namespace game {

// What a scene's chat box offers the controls: the chat button puts the keyboard focus on
// its input field. The chat box component implements it; the controls look for it when
// they start.
class IChatPanel {
 public:
  virtual ~IChatPanel() = default;
  virtual void FocusChat() = 0;
};

}  // namespace game
