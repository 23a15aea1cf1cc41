#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "game/screens/ranks/RankRows.h"
#include "game/screens/ranks/RanksComponents.h"
#include "platform/toast/ToastView.h"
#include "tests/game/single_player/StoryFixture.h"
#include "tests/support/Screenshots.h"

namespace game::testing {

// The menu windows on a screen canvas of the main scene, with a signed-up player on a real
// backend on loopback (the story fixture's), players with records put straight into the
// backend's store, and a player's hands: pressing buttons found by path, dragging lists. The
// rank windows' components are registered, as the game does, for the windows that open them.
class ScreenTest : public StoryBackendTest {
 protected:
  static constexpr int WIDTH = engine::Screen::DEFAULT_WIDTH, HEIGHT = engine::Screen::DEFAULT_HEIGHT;

  void SetUp() override {
    engine::Screen::SetSize(WIDTH, HEIGHT);
    StoryBackendTest::SetUp();
    RegisterRanksComponents(engine::ComponentRegistry::Global());
    canvas = &engine::ui::CreateCanvas(E(), "Canvas")->gameObject();
  }
  void TearDown() override {
    if (renderer_) E().OwnedModule<engine::RenderModule>().SetTarget(nullptr);
    StoryBackendTest::TearDown();
    engine::Screen::SetSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
  }

  // An object by its path from the root, shown or not.
  engine::GameObject* At(const std::string& path) { return E().Find(path, true); }
  std::string TextAt(const std::string& path) {
    engine::GameObject* object = At(path);
    auto* text = object != nullptr ? object->GetComponent<engine::Text>() : nullptr;
    return text != nullptr ? text->text : "<no text at " + path + ">";
  }
  bool ShownAt(const std::string& path) {
    engine::GameObject* object = At(path);
    return object != nullptr && object->ActiveInHierarchy();
  }
  // Presses the button at `path` as a finger would: only a visible, interactable one.
  void Press(const std::string& path) {
    engine::GameObject* object = At(path);
    ASSERT_NE(object, nullptr) << path;
    auto* button = object->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr) << path;
    ASSERT_TRUE(object->ActiveInHierarchy()) << path << " is not on the screen";
    ASSERT_TRUE(button->IsInteractable()) << path << " cannot be pressed";
    button->onClick.Invoke();
  }
  // Drags a finger up the middle of the screen: a list under it scrolls towards its end.
  void DragUp(float pixels) {
    const engine::Vec2 from{WIDTH * 0.5f, HEIGHT * 0.3f};
    E().Input().QueuePointer(0, engine::TouchPhase::Began, from);
    Step(1);
    for (int i = 1; i <= 4; ++i) {
      E().Input().QueuePointer(0, engine::TouchPhase::Moved, from + engine::Vec2{0.0f, pixels * i / 4.0f});
      Step(1);
    }
    E().Input().QueuePointer(0, engine::TouchPhase::Ended, from + engine::Vec2{0.0f, pixels});
    Step(1);
  }

  // `count` players with a value of `statistic`: first `first`, then each `step` lower, named
  // `prefix` + two digits. Returns their ids in board order.
  std::vector<std::string> AddPlayers(const std::string& statistic, int count, std::int64_t first, std::int64_t step,
                                      const std::string& prefix = "ninja") {
    std::vector<std::string> ids;
    services::backend::Store& store = server->GetStore();
    for (int i = 0; i < count; ++i) {
      const std::string suffix = (i < 10 ? "0" : "") + std::to_string(i);
      const std::string id = store.CreateCustomIdAccount(prefix + statistic + suffix);
      store.SetDisplayName(id, prefix + suffix, std::nullopt);
      store.UpdateStatistics(id, {{statistic, first - step * i}});
      ids.push_back(id);
    }
    return ids;
  }

  // Draws every frame from now on; Save writes the last one to $NINJA_SCREEN_SHOTS/<name>
  // when that names a folder.
  engine::Renderer& Draw() {
    platform::ToastView::Create(E());
    renderer_ = std::make_unique<engine::Renderer>(WIDTH, HEIGHT);
    E().OwnedModule<engine::RenderModule>().SetTarget(renderer_.get());
    return *renderer_;
  }
  // True when the drawn pixel at (x, y from the top) has the windows' panel colour.
  bool PanelAt(int x, int y) const {
    const engine::Rgba8 p = renderer_->PixelAt(x, y);
    return std::abs(p.r - 24) < 8 && std::abs(p.g - 30) < 8 && std::abs(p.b - 48) < 8;
  }
  void Save(const char* name) {
    if (renderer_) test_support::SaveScreenshot(*renderer_, name);
  }

  engine::GameObject* canvas = nullptr;

 private:
  std::unique_ptr<engine::Renderer> renderer_;
};

}  // namespace game::testing
