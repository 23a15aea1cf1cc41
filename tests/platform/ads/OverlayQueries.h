#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

// What the player sees of the ads: the elements on the provider's overlay ("AdOverlay").
namespace platform::ads::testing {

// An element of the overlay by its path below it ("Interstitial/Close"), shown or not; null
// when there is none.
inline engine::GameObject* OnOverlay(engine::Engine& engine, std::string_view path) {
  return engine.Find("AdOverlay/" + std::string(path), true);
}

// True while the element is there and shown ("Banner", "Interstitial", "Rewarded").
inline bool Shown(engine::Engine& engine, std::string_view path) {
  engine::GameObject* element = OnOverlay(engine, path);
  return element != nullptr && element->ActiveInHierarchy() && !element->IsDestroying();
}

// The screen point of the element's centre, as laid out now.
inline engine::Vec2 ScreenCentreOf(engine::Engine& engine, engine::GameObject& element) {
  engine::UISystem& ui = engine::UISystem::Of(engine);
  ui.UpdateLayout();
  const auto toScreen = ui.LocalToScreen(element);
  EXPECT_TRUE(toScreen.has_value()) << element.Name() << " is not laid out";
  return toScreen ? toScreen->Apply(element.GetComponent<engine::RectTransform>()->Rect().Center()) : engine::Vec2{};
}

}  // namespace platform::ads::testing
