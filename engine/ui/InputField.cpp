/*
 * Edits a string at its end from the keyboard and shows it through a text component. Selection
 * drives focus: ActivateInputField selects, OnSelect leads to Focus and OnDeselect to EndEdit,
 * with `focused_` keeping either from running twice. While focused, Update feeds the frame's
 * typing through Insert and SetText, where Accepted filters the whole string. LateUpdate then
 * refreshes the label and places the caret from the label's last layout.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "common/text/Utf8.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInputPlatform.h"
#include "engine/ui/UISystem.h"

namespace engine {

void InputField::SetText(std::string value) {
  // Must come before the next line, which moves `value` away.
  const bool changed = value != text;
  SetTextWithoutNotify(std::move(value));
  if (changed) onValueChanged.Invoke(text);
}

void InputField::SetTextWithoutNotify(std::string value) {
  text = Accepted(value);
  Show();
}

// Working byte by byte keeps UTF-8 characters whole: line breaks are ASCII, and no byte of a
// multi-byte character equals one. For integers everything but digits and a leading minus goes, so
// "a-5" gives "-5" and "1-5" gives "15".
std::string InputField::Accepted(const std::string& typed) const {
  std::string kept;
  for (std::size_t i = 0; i < typed.size(); ++i) {
    const char c = typed[i];
    if ((c == '\n' || c == '\r') && !multiLine) continue;
    if (contentType == InputContentType::IntegerNumber) {
      const bool sign = c == '-' && kept.empty();
      if (!sign && (c < '0' || c > '9')) continue;
    }
    kept += c;
  }
  if (characterLimit > 0) {
    // The limit counts characters, not bytes, and cuts from the end: with a limit of 3, "abc" plus
    // "d" goes back to "abc".
    while (common::text::CharacterCount(kept) > static_cast<std::size_t>(characterLimit)) {
      kept.resize(common::text::DropLastCharacter(kept).size());
    }
  }
  return kept;
}

void InputField::Insert(const std::string& typed) {
  if (typed.empty()) return;
  // The joined string is filtered, not the new part alone, so a minus typed after "12" is seen to
  // be out of place.
  SetText(text + typed);
}

void InputField::ActivateInputField() {
  if (!IsInteractable() || !IsActiveAndEnabled()) return;
  // A field can be selected without focus, for example if it was not interactable when selected;
  // it then takes the focus directly.
  if (IsSelected()) {
    Focus();
  } else {
    Select();  // OnSelect focuses
  }
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Comes before the selection is cleared: with `focused_` already false, a resulting OnDeselect
  // does nothing and `onEndEdit` runs once.
  EndEdit();
  if (IsSelected()) UISystem::Of(GetEngine()).SetSelectedGameObject(nullptr);
}

void InputField::Focus() {
  if (focused_ || !IsInteractable()) return;
  focused_ = true;
  UISystem& system = UISystem::Of(GetEngine());
  system.SetComposition({});
  if (TextInputPlatform* platform = system.TextInput()) {
    // The field's screen corners, for the platform; both stay at their defaults when it has no
    // RectTransform or no screen mapping.
    Vec2 low, high;
    if (const auto* own = GetComponent<RectTransform>()) {
      if (auto toScreen = system.LocalToScreen(gameObject())) {
        low = toScreen->Apply(own->Rect().Min());
        high = toScreen->Apply(own->Rect().Max());
      }
    }
    platform->StartTextInput(low, high);
  }
  Show();
}

void InputField::EndEdit() {
  if (!focused_) return;
  focused_ = false;
  if (UISystem* system = UISystem::Find(GetEngine())) {
    system->SetComposition({});
    if (TextInputPlatform* platform = system->TextInput()) platform->StopTextInput();
  }
  Show();
  // Last, so a handler finds the field unfocused and its label up to date.
  onEndEdit.Invoke(text);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnSelect() { Focus(); }

void InputField::OnDeselect() { EndEdit(); }

void InputField::OnDisable() {
  Selectable::OnDisable();
  if (focused_) {
    EndEdit();
    if (IsSelected()) UISystem::Of(GetEngine()).SetSelectedGameObject(nullptr);
  }
}

void InputField::Update() {
  if (!focused_) return;
  const InputState& input = GetEngine().Input();
  if (input.GetKeyDown(Key::Escape) || (!multiLine && input.GetKeyDown(Key::Return))) {
    // Text that arrives in the same frame as Enter goes in first, so `onEndEdit` receives it.
    Insert(input.TextThisFrame());
    DeactivateInputField();
    return;
  }
  Insert(input.TextThisFrame());
  if (multiLine && input.GetKeyDown(Key::Return)) Insert("\n");
  if (input.GetKeyDown(Key::Backspace) && !text.empty()) SetText(std::string(common::text::DropLastCharacter(text)));
}

std::string InputField::DisplayedText() const {
  std::string shown;
  if (contentType == InputContentType::Password) {
    shown.assign(common::text::CharacterCount(text), '*');
  } else {
    shown = text;
  }
  if (focused_) {
    if (const UISystem* system = UISystem::Find(GetEngine())) shown += system->Composition();
  }
  return shown;
}

void InputField::Show() {
  const std::string shown = DisplayedText();
  if (Text* label = textComponent.Get()) {
    // This runs each frame, so the label is set only when its text differs or it would still read
    // tags.
    if (label->text != shown || label->richText) label->SetLiteral(shown);
  }
  // `shown` includes the composition, so the hint goes away before any text is committed.
  if (Graphic* hint = placeholder.Get()) hint->SetEnabled(shown.empty());
}

void InputField::PlaceCaret() {
  Text* label = textComponent.Get();
  if (label == nullptr) return;
  if (!caret_) {
    GameObject* caret = GetEngine().CreateObject("Caret", &label->transform());
    auto* rect = caret->AddComponent<RectTransform>();
    rect->pivot = {0.0f, 1.0f};
    rect->anchorMin = rect->anchorMax = {0.0f, 1.0f};
    auto* image = caret->AddComponent<Image>();
    image->color = label->color;
    image->raycastTarget = false;
    caret_ = caret;
  }
  GameObject* caret = caret_.Get();
  const bool blinkOn = std::fmod(Time::UnscaledTime(), 1.0) < 0.5;
  caret->SetActive(focused_ && blinkOn);
  if (!caret->ActiveSelf()) return;
  const TextLayout& layout = label->LastLayout();
  const float scale = label->LastPixelScale();
  float x = 0.0f, top = 0.0f;
  const float height = static_cast<float>(label->fontSize) * 1.1f;
  if (!layout.pieces.empty()) {
    const TextPiece& last = layout.pieces.back();
    // Layout is in pixels and the caret in canvas units: a piece at 120, 60 wide, at scale 2 puts
    // the caret at 90.
    x = (last.x + last.width) / scale;
    top = last.y / scale;
  } else if (const auto* labelRect = label->GetComponent<RectTransform>()) {
    // An empty line: where its alignment would start it.
    const int column = static_cast<int>(label->alignment) % 3;
    // The anchors are listed in rows of three, so MiddleCenter (4) is column 1, row 1: half the
    // width across and half the spare height down.
    const int row = static_cast<int>(label->alignment) / 3;
    x = labelRect->Size().x * 0.5f * static_cast<float>(column);
    top = (labelRect->Size().y - height) * 0.5f * static_cast<float>(row);
  }
  auto* rect = caret->GetComponent<RectTransform>();
  // Keep the transform in step with the layout rather than with last frame's position.
  rect->Place({0.0f, 1.0f}, {x, -top}, {std::max(2.0f, static_cast<float>(label->fontSize) * 0.06f), height});
}

void InputField::LateUpdate() {
  Selectable::LateUpdate();
  // Each frame, because `text` is public and the composition changes without a call to this class.
  // A direct write to `text` shows here but skips Accepted and `onValueChanged`.
  Show();
  PlaceCaret();
}

void InputField::Register(ComponentRegistry& registry) {
  registry.Register<InputField>("InputField", [](FieldList<InputField>& fields) {
    AddSelectableFields(fields);
    // The label and the placeholder are not among these fields, so code has to set them.
    fields.Add("text", &InputField::text)
        .Add("characterLimit", &InputField::characterLimit)
        .Add("contentType", &InputField::contentType)
        .Add("multiLine", &InputField::multiLine);
  });
}

}  // namespace engine
