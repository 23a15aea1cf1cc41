/*
 * Drives the fill amount of user interface images in two ways. The circle copies its value to its
 * image each frame, so code or data only has to set the number. The energy bar settles its image
 * once when it wakes and then changes only when UpdateEnergy is called.
 */
#include "game/core/CircleBar.h"

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"

namespace game {

void CircleBar::Awake() { circle = GetComponent<engine::Image>(); }

void CircleBar::Update() {
  if (engine::Image* image = circle.Get()) image->SetFillAmount(Value);
}

void CircleBar::Register(engine::ComponentRegistry& registry) {
  registry.Register<CircleBar>("CircleBar",
                               [](engine::FieldList<CircleBar>& fields) { fields.Add("Value", &CircleBar::Value); });
}

void EnergyBar::Awake() {
  // An image assigned before waking wins, and the path is then not looked up.
  if (Bar) return;
  if (BarPath.empty()) {
    Bar = GetComponent<engine::Image>();
    return;
  }
  engine::Transform* found = transform().Find(BarPath);
  // On failure Bar stays empty, and UpdateEnergy then does nothing.
  if (found == nullptr || found->gameObject().GetComponent<engine::Image>() == nullptr) {
    engine::Log::Error("EnergyBar '" + gameObject().Name() + "': no image at '" + BarPath + "'");
    return;
  }
  Bar = found->gameObject().GetComponent<engine::Image>();
}

void EnergyBar::UpdateEnergy(float value) {
  if (engine::Image* image = Bar.Get()) image->SetFillAmount(value);
}

void EnergyBar::Register(engine::ComponentRegistry& registry) {
  registry.Register<EnergyBar>(
      "EnergyBar", [](engine::FieldList<EnergyBar>& fields) { fields.Add("BarPath", &EnergyBar::BarPath); });
}

}  // namespace game
