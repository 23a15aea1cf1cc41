#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "game/screens/common/WindowTemplate.h"
#include "game/screens/shop/ShopComponents.h"
#include "tests/game/single_player/StoryFixture.h"
#include "tests/support/Screenshots.h"

namespace game::testing {

// A window of the shop (ShopWindow, NoSilverWindow) as the main screen makes it, inactive,
// over `canvas`.
template <class T>
T* MakeShopWindow(engine::GameObject& canvas) {
  RegisterShopComponents(engine::ComponentRegistry::Global());
  return screens::InstantiateWindow<T>(canvas, T::TEMPLATE);
}

// The story fixture's engine, bootstrap and real backend, with a screen canvas for a window
// and the helpers to press its buttons and read it as a player would.

class ScreenTest : public StoryBackendTest {
 protected:
  void SetUp() override {
    StoryBackendTest::SetUp();
    if (HasFatalFailure()) return;
    canvas = &engine::ui::CreateCanvas(E(), "WindowCanvas")->gameObject();
  }

  // Money on the account through the administration path (which adds at most one reward's
  // worth per call).
  void Fund(std::int64_t gold, std::int64_t silver) {
    for (; gold > 0; gold -= 1000)
      server->GetStore().AddCurrency(Account().Id(), "GD", std::min<std::int64_t>(gold, 1000));
    for (; silver > 0; silver -= 500)
      server->GetStore().AddCurrency(Account().Id(), "SV", std::min<std::int64_t>(silver, 500));
  }
  bool OwnsOnServer(std::string_view item) {
    const auto items = server->GetStore().GetInventory(Account().Id()).items;
    return std::find(items.begin(), items.end(), item) != items.end();
  }

  static engine::GameObject* Child(engine::GameObject& root, std::string_view path) {
    engine::Transform* child = root.transform().Find(path);
    return child != nullptr ? &child->gameObject() : nullptr;
  }
  template <class T>
  static T* Get(engine::GameObject& root, std::string_view path) {
    engine::GameObject* child = Child(root, path);
    return child != nullptr ? child->GetComponent<T>() : nullptr;
  }
  static std::string TextOf(engine::GameObject& root, std::string_view path) {
    auto* text = Get<engine::Text>(root, path);
    return text != nullptr ? text->text : "<no text at " + std::string(path) + ">";
  }
  static std::string SpriteOf(engine::GameObject& root, std::string_view path) {
    auto* image = Get<engine::Image>(root, path);
    return image != nullptr ? image->spritePath : "<no image at " + std::string(path) + ">";
  }
  // Presses the button at `path` below `root` as a click would: only a visible, interactable one.
  static void Press(engine::GameObject& root, std::string_view path) {
    auto* button = Get<engine::Button>(root, path);
    ASSERT_NE(button, nullptr) << "no button at " << path;
    ASSERT_TRUE(button->gameObject().ActiveInHierarchy()) << path << " is not on screen";
    ASSERT_TRUE(button->IsInteractable()) << path;
    button->onClick.Invoke();
  }
  // The children of a list that stay after this frame's removals.
  static std::vector<std::string> Names(engine::GameObject& list) {
    std::vector<std::string> names;
    for (engine::Transform* child : list.transform().Children()) {
      if (!child->gameObject().IsDestroying()) names.push_back(child->gameObject().Name());
    }
    return names;
  }

  // The texts below `root` on screen that need more room than their box has: "path: text".
  std::vector<std::string> TextsOutsideTheirBoxes(engine::GameObject& root) {
    std::vector<std::string> outside;
    const float scale = canvas->GetComponent<engine::Canvas>()->ScaleFactor();
    for (engine::Text* text : root.GetComponentsInChildren<engine::Text>()) {
      if (text->text.empty()) continue;
      const engine::Vec2 box = text->GetComponent<engine::RectTransform>()->Size();
      const engine::Vec2 needed = text->PreferredSize(scale);
      if (needed.x > box.x + 1.0f && !text->wrap) outside.push_back(text->gameObject().Name() + ": " + text->text);
      if (needed.y > box.y + 1.0f && text->gameObject().GetComponent<engine::ContentSizeFitter>() == nullptr) {
        outside.push_back(text->gameObject().Name() + ": " + text->text);
      }
    }
    return outside;
  }

  engine::GameObject* canvas = nullptr;
};

// The same drawn offscreen at half the phone's size; pictures are saved into
// $NINJA_SCREEN_SHOTS when it names a folder.
class ScreenShotTest : public ScreenTest {
 protected:
  static constexpr int WIDTH = 720, HEIGHT = 1480;

  void SetUp() override {
    ScreenTest::SetUp();
    if (HasFatalFailure()) return;
    E().OwnedModule<engine::RenderModule>().SetTarget(&renderer);
  }
  void TearDown() override {
    E().OwnedModule<engine::RenderModule>().SetTarget(nullptr);
    ScreenTest::TearDown();
  }
  // Draws a few frames (layout, then the pictures) and saves the last one as `name`.
  void Shoot(const char* name) {
    Step(3);
    test_support::SaveScreenshot(renderer, name);
  }

  engine::Renderer renderer{WIDTH, HEIGHT};
};

}  // namespace game::testing
