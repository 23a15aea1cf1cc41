#pragma once

#include "engine/base/Vector.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class ComponentRegistry;
class RectTransform;
}  // namespace engine

namespace game {

class KeySettingWindow;

// A joystick fixed in place: the finger's offset from its centre, over its radius, is the
// input (length at most 1; below `deadZone` it is 0), and the child "Handle" follows it up
// to `handleRange` radii. Released, it returns to the centre. With the key layout editor
// attached it forwards clicks there (the editor ignores them while hidden), and drags and
// ends of drags while the editor is shown, selecting itself; its handle still moves, but
// its input reads 0 while the editor is shown.
class FixedJoystick : public engine::Component,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler,
                      public engine::IPointerClickHandler,
                      public engine::IDragHandler,
                      public engine::IEndDragHandler {
 public:
  float handleRange = 1.0f;
  float deadZone = 0.0f;
  engine::Ref<engine::RectTransform> handle;
  engine::Ref<KeySettingWindow> keySettingWindow;

  float Horizontal() const;
  float Vertical() const;
  engine::Vec2 Direction() const;
  // Makes the joystick a square of `size` canvas units and its handle a quarter of that.
  void SetSize(float size);
  bool EditorShown() const;

  void Awake() override;
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnPointerClick(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;
  void OnDisable() override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  void Follow(const engine::PointerEventData& eventData);
  void Release();
  engine::Vec2 input_;
};

}  // namespace game
