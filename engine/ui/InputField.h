#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class ComponentRegistry;
class Text;

enum class InputContentType { Standard = 0, Password = 1, IntegerNumber = 2 };

// A line (or lines) of text the player types. It takes the keyboard focus when selected
// (pressed, or ActivateInputField) and gives it up when deselected or when editing ends:
// Enter (on a single line) or the back key. While focused, the frame's typed text goes in,
// Backspace removes the last character, and the input method's unfinished composition
// shows after the text. What is shown is always literal: tags typed by a player stay text.
class InputField : public Selectable, public IPointerClickHandler {
 public:
  std::string text;
  Ref<Text> textComponent;
  Ref<Graphic> placeholder;
  int characterLimit = 0;  // characters; 0 is no limit
  InputContentType contentType = InputContentType::Standard;
  bool multiLine = false;
  UIEvent<const std::string&> onValueChanged;
  UIEvent<const std::string&> onEndEdit;

  bool IsFocused() const { return focused_; }
  void SetText(std::string value);
  void SetTextWithoutNotify(std::string value);
  void ActivateInputField();
  void DeactivateInputField();
  // What the text component shows now.
  std::string DisplayedText() const;

  void OnPointerClick(PointerEventData& eventData) override;
  void OnSelect() override;
  void OnDeselect() override;
  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;

  static void Register(ComponentRegistry& registry);

 private:
  void Insert(const std::string& typed);
  std::string Accepted(const std::string& typed) const;
  void Focus();
  void EndEdit();
  void Show();
  void PlaceCaret();

  bool focused_ = false;
  Ref<GameObject> caret_;
};

}  // namespace engine
