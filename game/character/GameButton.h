#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UIEvent.h"

namespace engine {
class ComponentRegistry;
}

namespace game {

class KeySettingWindow;

// An on-screen button of the controls. Held from pointer down to pointer up. While the key
// layout editor is attached and shown, its clicks, drags and ends of drags select it in the
// editor and go there instead; otherwise a click runs `onClick` (the chat button uses it)
// and drags are ignored. When enabled its images take the controls' opacity setting.
class GameButton : public engine::Component,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler,
                   public engine::IPointerClickHandler,
                   public engine::IDragHandler,
                   public engine::IEndDragHandler {
 public:
  bool IsPressed = false;
  engine::Ref<KeySettingWindow> keySettingWindow;
  engine::UIEvent<> onClick;

  // Makes the button a square of `size` canvas units.
  void SetSize(float size);
  bool EditorShown() const;

  void OnEnable() override;
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnPointerClick(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;

  static void Register(engine::ComponentRegistry& registry);
};

}  // namespace game
