/*
 * Paints one opacity over all images of a control's tree, and reads the stored value, falling back
 * to fully opaque when the managers or their settings do not exist.
 */
#include "game/character/ControlOpacity.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/core/Managers.h"

namespace game {

void ApplyControlOpacity(engine::GameObject& object, float alpha) {
  for (engine::Image* image : object.GetComponentsInChildren<engine::Image>(true)) image->SetAlpha(alpha);
}

float StoredControlOpacity() {
  const Managers* managers = Managers::Instance();
  return managers != nullptr && managers->Setting ? managers->Setting->Alpha() : 1.0f;
}

}  // namespace game
