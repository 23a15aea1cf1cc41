#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class ComponentRegistry;

// A clickable widget: a click while interactable runs `onClick`.
class Button : public Selectable, public IPointerClickHandler {
 public:
  UIEvent<> onClick;

  void OnPointerClick(PointerEventData& eventData) override;

  static void Register(ComponentRegistry& registry);
};

}  // namespace engine
