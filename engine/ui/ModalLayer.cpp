/*
 * Enters the component into the engine's input as a modal layer while it is enabled, and each
 * frame turns the presses input assigns to it into an onPress.
 */
#include "engine/ui/ModalLayer.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UISystem.h"

namespace engine {

bool ModalLayer::IsTop() const { return IsActiveAndEnabled() && GetEngine().Input().TopReader() == this; }

void ModalLayer::OnEnable() {
  const Canvas* canvas = UISystem::RootCanvasOf(gameObject());
  // The sorting order is read once, here, so a later change to the canvas's order needs the layer
  // enabled again.
  GetEngine().Input().AddModal(this, canvas != nullptr ? canvas->sortingOrder : 0);
}

void ModalLayer::OnDisable() { GetEngine().Input().RemoveModal(this); }

void ModalLayer::Update() {
  const InputState& input = GetEngine().Input();
  const bool pressed = !input.TouchesOf(this).empty() || std::any_of(pressKeys.begin(), pressKeys.end(), [&](Key key) {
    return input.KeyPressedBy(this, key);
  });
  if (pressed) onPress.Invoke();
}

void ModalLayer::Register(ComponentRegistry& registry) { registry.Register<ModalLayer>("ModalLayer"); }

}  // namespace engine
