/*
 * Connects a canvas to the UI system, which it joins when enabled and leaves when disabled, and
 * works out how many screen pixels one canvas unit takes. The renderer's `Draw` call matters only
 * for world-space canvases, which are handed back to the UI system to paint among the sprites. The
 * group and mask components have just their registration here.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

float Canvas::ScaleFactor() const {
  if (renderMode == CanvasRenderMode::WorldSpace) return 1.0f;
  // The floor of 1 keeps a zero reference size from dividing. The blend is done on logarithms: on
  // a 720 x 2960 screen with the default reference, the ratios are 0.5 and 1, so a match of 0.5
  // gives 2^-0.5, about 0.71, rather than the plain average 0.75.
  const float byWidth = static_cast<float>(Screen::Width()) / std::max(referenceResolution.x, 1.0f);
  const float byHeight = static_cast<float>(Screen::Height()) / std::max(referenceResolution.y, 1.0f);
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  return std::exp2(std::log2(byWidth) * (1.0f - match) + std::log2(byHeight) * match);
}

bool Canvas::IsRootCanvas() const {
  for (const Transform* at = transform().Parent(); at != nullptr; at = at->Parent()) {
    // A disabled outer canvas does not count, and the search goes on above it.
    if (const auto* outer = at->gameObject().GetComponent<Canvas>(); outer != nullptr && outer->Enabled()) return false;
  }
  return true;
}

void Canvas::ForceUpdateCanvases() {
  if (Engine* engine = Engine::CurrentOrNull()) {
    if (UISystem* system = UISystem::Find(*engine)) system->UpdateLayout();
  }
}

void Canvas::Awake() {
  if (GetComponent<RectTransform>() == nullptr) gameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
  Renderable::OnEnable();
  UISystem::Of(GetEngine()).Register(this);
}

void Canvas::OnDisable() {
  Renderable::OnDisable();
  // The lookup may give null, in which case there is nothing to leave.
  if (UISystem* system = UISystem::Find(GetEngine())) system->Unregister(this);
}

void Canvas::Draw(Renderer& renderer, const Affine2D& worldToScreen) {
  if (renderMode != CanvasRenderMode::WorldSpace) return;  // screen canvases are drawn over the world
  UISystem::Of(GetEngine()).DrawWorldCanvas(*this, renderer, worldToScreen);
}

void Canvas::Register(ComponentRegistry& registry) {
  registry.Register<Canvas>("Canvas", [](FieldList<Canvas>& fields) {
    fields.Add("renderMode", &Canvas::renderMode)
        .Add("sortingOrder", &Canvas::sortingOrder)
        .Add("referenceResolution", &Canvas::referenceResolution)
        .Add("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
  });
}

void CanvasGroup::Register(ComponentRegistry& registry) {
  registry.Register<CanvasGroup>("CanvasGroup", [](FieldList<CanvasGroup>& fields) {
    fields.Add("alpha", &CanvasGroup::alpha)
        .Add("interactable", &CanvasGroup::interactable)
        .Add("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Add("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
  });
}

void RectMask::Register(ComponentRegistry& registry) { registry.Register<RectMask>("RectMask"); }

}  // namespace engine
