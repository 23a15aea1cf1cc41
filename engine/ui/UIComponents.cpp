/*
 * Passes one ComponentRegistry to the static Register function of each user-interface component in
 * turn; in the case of Toggle, that adds a type name and the fields that data can set.
 */
#include "engine/ui/UIComponents.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/ModalLayer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

// A new component needs its own line here to be known to the registry through this call. Classes
// that share a header are listed separately, since registering Toggle, for example, does not
// register ToggleGroup.
void RegisterUIComponents(ComponentRegistry& registry) {
  RectTransform::Register(registry);
  Canvas::Register(registry);
  CanvasGroup::Register(registry);
  RectMask::Register(registry);
  Image::Register(registry);
  Text::Register(registry);
  LocalizedText::Register(registry);
  Button::Register(registry);
  Toggle::Register(registry);
  ToggleGroup::Register(registry);
  Slider::Register(registry);
  Dropdown::Register(registry);
  InputField::Register(registry);
  ScrollRect::Register(registry);
  VerticalLayoutGroup::Register(registry);
  HorizontalLayoutGroup::Register(registry);
  GridLayoutGroup::Register(registry);
  LayoutElement::Register(registry);
  ContentSizeFitter::Register(registry);
  ModalLayer::Register(registry);
}

}  // namespace engine
