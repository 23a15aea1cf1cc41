/*
 * Pointer presses and drags become a fraction along the slider's rectangle, then a value in the
 * range, which is stored and shown by moving the anchors of the fill and handle. Each route
 * through the setters ends in Set, which limits the value, refreshes the visuals and decides on
 * the event. Values written straight to the fields are picked up by the per-frame refresh.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

float Slider::NormalizedValue() const {
  // An empty range would divide by zero. A reversed one works: from 10 to 0, value 7 gives (7 -
  // 10) / (0 - 10) = 0.3.
  if (maxValue == minValue) return 0.0f;
  return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) { SetValue(minValue + (maxValue - minValue) * normalized); }

void Slider::SetValue(float newValue) { Set(newValue, true); }

void Slider::SetValueWithoutNotify(float newValue) { Set(newValue, false); }

void Slider::Set(float newValue, bool notify) {
  // std::clamp needs its lower bound first, so the ends are sorted in case the range is reversed.
  newValue = std::clamp(newValue, std::min(minValue, maxValue), std::max(minValue, maxValue));
  if (wholeNumbers) newValue = std::round(newValue);
  const bool changed = newValue != value;
  value = newValue;
  UpdateVisuals();
  // The value and visuals are already updated when listeners run, and setting the same value again
  // raises no event.
  if (changed && notify) onValueChanged.Invoke(value);
}

void Slider::FollowPointer(const PointerEventData& eventData) {
  const auto* own = GetComponent<RectTransform>();
  if (own == nullptr) return;
  const std::optional<Vec2> local = UISystem::Of(GetEngine()).ScreenToLocal(gameObject(), eventData.position);
  if (!local) return;
  const UIRect rect = own->Rect();
  const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
  float t = horizontal ? (rect.width > 0.0f ? (local->x - rect.x) / rect.width : 0.0f)
                       : (rect.height > 0.0f ? (local->y - rect.y) / rect.height : 0.0f);
  // The fraction is measured from the left or bottom, so reversed directions flip it: 50 units
  // into a width of 200 is 0.25, or 0.75 for RightToLeft.
  if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1.0f - t;
  SetNormalizedValue(std::clamp(t, 0.0f, 1.0f));
}

void Slider::OnPointerDown(PointerEventData& eventData) {
  Selectable::OnPointerDown(eventData);
  if (IsInteractable()) FollowPointer(eventData);
}

void Slider::OnBeginDrag(PointerEventData&) {}

void Slider::OnDrag(PointerEventData& eventData) {
  if (IsInteractable()) FollowPointer(eventData);
}

void Slider::LateUpdate() {
  Selectable::LateUpdate();
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  const float t = NormalizedValue();
  const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
  const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  if (RectTransform* fill = fillRect.Get()) {
    if (horizontal) {
      // At t = 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed.
      fill->anchorMin = {reversed ? 1.0f - t : 0.0f, 0.0f};
      fill->anchorMax = {reversed ? 1.0f : t, 1.0f};
    } else {
      fill->anchorMin = {0.0f, reversed ? 1.0f - t : 0.0f};
      fill->anchorMax = {1.0f, reversed ? 1.0f : t};
    }
  }
  if (RectTransform* handle = handleRect.Get()) {
    const float at = reversed ? 1.0f - t : t;
    if (horizontal) {
      handle->anchorMin = {at, 0.0f};
      handle->anchorMax = {at, 1.0f};
    } else {
      handle->anchorMin = {0.0f, at};
      handle->anchorMax = {1.0f, at};
    }
  }
}

void Slider::Register(ComponentRegistry& registry) {
  registry.Register<Slider>("Slider", [](FieldList<Slider>& fields) {
    AddSelectableFields(fields);
    fields.Add("minValue", &Slider::minValue)
        .Add("maxValue", &Slider::maxValue)
        .Add("value", &Slider::value)
        .Add("wholeNumbers", &Slider::wholeNumbers)
        .Add("direction", &Slider::direction);
  });
}

}  // namespace engine
