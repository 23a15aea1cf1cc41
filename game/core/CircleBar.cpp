#include "game/core/CircleBar.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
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

void EnergyBar::UpdateEnergy(float value) {
  if (engine::Image* image = Bar.Get()) image->SetFillAmount(value);
}

void EnergyBar::Register(engine::ComponentRegistry& registry) { registry.Register<EnergyBar>("EnergyBar"); }

}  // namespace game
