#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class ComponentRegistry;
class RectTransform;

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

// A value between `minValue` and `maxValue` chosen by pressing or dragging along the
// slider's rectangle. The fill rectangle spans from the start to the value, the handle sits
// at the value (both by their anchors).
class Slider : public Selectable, public IDragHandler, public IBeginDragHandler {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  float value = 0.0f;
  bool wholeNumbers = false;
  SliderDirection direction = SliderDirection::LeftToRight;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  UIEvent<float> onValueChanged;

  void SetValue(float newValue);
  void SetValueWithoutNotify(float newValue);
  float NormalizedValue() const;
  void SetNormalizedValue(float normalized);

  void OnPointerDown(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void LateUpdate() override;

  static void Register(ComponentRegistry& registry);

 private:
  void Set(float newValue, bool notify);
  void FollowPointer(const PointerEventData& eventData);
  void UpdateVisuals();
};

}  // namespace engine
