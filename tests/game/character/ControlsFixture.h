#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
#include "engine/ui/UISystem.h"
#include "game/character/ChatPanel.h"
#include "game/character/ControlNames.h"
#include "game/character/ControlsBuilder.h"
#include "game/character/DirectionalKey.h"
#include "game/character/FixedJoystick.h"
#include "game/character/GameButton.h"
#include "game/character/GameController.h"
#include "game/character/KeySettingWindow.h"
#include "game/character/WeaponButton.h"
#include "game/core/CoreContent.h"
#include "game/core/Managers.h"
#include "tests/game/character/CharacterFixture.h"

namespace game::testing {

// A chat box standing for a room's: it counts the focus requests.
class Chat : public engine::Component, public IChatPanel {
 public:
  int focused = 0;
  void FocusChat() override { ++focused; }
};

// The game as a play scene has it: the bootstrap and a screen canvas on a 540 x 1110 screen,
// where one canvas unit is 0.375 pixels. Controls are built by Build() so a test can change the
// settings first.
class ControlsTest : public CharacterTest {
 protected:
  static constexpr int WIDTH = 540;
  static constexpr int HEIGHT = 1110;
  static constexpr float PIXELS_PER_UNIT = 540.0f / 1440.0f;

  ControlsTest() : CharacterTest(Install) { canvas = engine::ui::CreateCanvas(E(), "ControlsCanvas"); }
  ~ControlsTest() override { engine::Screen::SetSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT); }

  static void Install(engine::Engine& engine) {
    engine::Screen::SetSize(WIDTH, HEIGHT);
    InstallCore(engine);
  }

  static SettingManager& S() { return *Managers::Instance()->Setting; }
  engine::UISystem& UI() { return engine::UISystem::Of(E()); }

  // Builds the controls (and the editor, hidden) and runs one frame so they have started.
  void Build(bool withEditor = true) {
    controller = BuildControls(canvas->gameObject());
    if (withEditor) editor = BuildKeySettingWindow(canvas->gameObject(), *controller);
    harness.Step();
  }

  // The first object of that name under any root.
  engine::GameObject& Control(std::string_view name) {
    for (engine::GameObject* root : E().RootObjects()) {
      if (engine::Transform* found = Find(root->transform(), name)) return found->gameObject();
    }
    throw std::logic_error("no control " + std::string(name));
  }
  static engine::Transform* Find(engine::Transform& at, std::string_view name) {
    if (at.gameObject().Name() == name) return &at;
    for (engine::Transform* child : at.Children()) {
      if (engine::Transform* found = Find(*child, name)) return found;
    }
    return nullptr;
  }
  float SizeOf(std::string_view name) { return Control(name).GetComponent<engine::RectTransform>()->Size().x; }
  // The screen point of a control's centre (plus `offset` canvas units).
  engine::Vec2 ScreenOf(std::string_view name, engine::Vec2 offset = {}) {
    engine::GameObject& object = Control(name);
    UI().UpdateLayout();
    const auto* rect = object.GetComponent<engine::RectTransform>();
    return UI().LocalToScreen(object)->Apply(rect->Rect().Center() + offset);
  }

  void Down(engine::Vec2 at, int finger = 0) {
    E().Input().QueuePointer(finger, engine::TouchPhase::Began, at);
    harness.Step();
  }
  void MoveTo(engine::Vec2 at, int finger = 0) {
    E().Input().QueuePointer(finger, engine::TouchPhase::Moved, at);
    harness.Step();
  }
  void Up(engine::Vec2 at, int finger = 0) {
    E().Input().QueuePointer(finger, engine::TouchPhase::Ended, at);
    harness.Step();
  }
  void Tap(engine::Vec2 at) {
    Down(at);
    Up(at);
  }
  // Pressed at `from`, moved in `steps` equal moves (a frame each) and released at `to`. The
  // first move passes the drag threshold, so the whole way is dragged.
  void Drag(engine::Vec2 from, engine::Vec2 to, int steps = 1) {
    Down(from);
    for (int i = 1; i <= steps; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    Up(to);
  }
  void HoldKey(engine::Key key, bool down) {
    E().Input().QueueKey(key, down);
    harness.Step();
  }

  engine::Canvas* canvas = nullptr;
  GameController* controller = nullptr;
  KeySettingWindow* editor = nullptr;
};

}  // namespace game::testing
