#pragma once

#include "engine/core/Component.h"

namespace engine {

class ComponentRegistry;

// Sizes a layout group should give this element, in canvas units; a negative value leaves
// the element's own size. `ignoreLayout` keeps the element out of its parent's group.
class LayoutElement : public Component {
 public:
  float preferredWidth = -1.0f;
  float preferredHeight = -1.0f;
  bool ignoreLayout = false;

  static void Register(ComponentRegistry& registry);
};

// Sets the element's own size to what its content prefers (its layout group, or its text),
// per axis: 0 leaves the axis alone, 1 fits it.
class ContentSizeFitter : public Component {
 public:
  int horizontalFit = 0;
  int verticalFit = 0;

  static void Register(ComponentRegistry& registry);
};

}  // namespace engine
