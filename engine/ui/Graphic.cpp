/*
 * Combines base colour, tint and group opacity for drawing, and reads `colorText` on waking.
 */
#include "engine/ui/Graphic.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"

namespace engine {

Color Graphic::DrawColor(float groupAlpha) const {
  Color drawn = color * tint;
  drawn.a *= groupAlpha;
  return drawn;
}

void Graphic::Awake() {
  if (colorText.empty()) return;
  // Text that cannot be parsed is logged and leaves `color` unchanged.
  if (auto parsed = Color::Parse(colorText)) {
    color = *parsed;
  } else {
    Log::Error("UI '" + gameObject().Name() + "': \"" + colorText + "\" is not a colour");
  }
}

}  // namespace engine
