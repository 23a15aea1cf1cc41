#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/render/Color.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Renderer;

// What a graphic needs to draw itself.
struct UIDrawContext {
  Renderer& renderer;
  Affine2D toScreen;        // the element's local space to screen pixels (origin bottom-left)
  UIRect rect;              // the element's rectangle in its local space
  float alpha = 1.0f;       // opacity of the canvas groups above it
  float pixelScale = 1.0f;  // screen pixels per canvas unit
};

// A visible element of the user interface, drawn in hierarchy order (children over their
// parent). It takes pointer hits inside its rectangle while `raycastTarget` is set.
class Graphic : public Component {
 public:
  Color color;
  bool raycastTarget = true;
  // Multiplies `color` while drawing; selectables set it for their pressed and disabled looks.
  Color tint;
  // Data form of `color`; applied when the object wakes.
  std::string colorText;

  virtual void DrawGraphic(UIDrawContext& context) = 0;
  // Whether a point of the element's local space hits it.
  virtual bool HitTest(Vec2 local, const UIRect& rect) const { return rect.Contains(local); }

  // The colour to draw with, given the groups' opacity.
  Color DrawColor(float groupAlpha) const;
  // The alpha of `color`, leaving its colour channels as they are.
  void SetAlpha(float alpha) { color.a = alpha; }

  void Awake() override;

 protected:
  // The fields every graphic has, for the data registration of subclasses.
  template <class T>
  static void AddGraphicFields(T& fields) {
    fields.Add("color", &Graphic::colorText).Add("raycastTarget", &Graphic::raycastTarget);
  }
};

}  // namespace engine
