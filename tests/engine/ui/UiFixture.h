#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/headless/HeadlessHarness.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIBuilder.h"
#include "engine/ui/UISystem.h"

namespace engine::testing {

// A headless engine on a 540 x 1110 screen (a quarter of the 1080 x 2220 phone, so one
// canvas unit of the 1440-wide reference is 0.375 pixels) with a screen canvas, and finger
// helpers that go through the engine's input like the window's events do.
class UiTest : public ::testing::Test {
 protected:
  static constexpr int WIDTH = 540;
  static constexpr int HEIGHT = 1110;

  UiTest() {
    Screen::SetSize(WIDTH, HEIGHT);
    canvas = ui::CreateCanvas(E(), "Canvas");
    root = &canvas->gameObject();
  }
  ~UiTest() override { Screen::SetSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT); }

  Engine& E() { return harness.GetEngine(); }
  UISystem& System() { return UISystem::Of(E()); }

  // Draws frames into a picture of the screen from now on.
  Renderer& AttachRenderer() {
    renderer = std::make_unique<Renderer>(WIDTH, HEIGHT);
    E().OwnedModule<RenderModule>().SetTarget(renderer.get());
    return *renderer;
  }

  // Screen pixels (origin bottom-left) of a canvas point (origin at the canvas centre).
  static Vec2 ScreenOf(Vec2 canvasPoint) {
    const float scale = static_cast<float>(WIDTH) / 1440.0f;
    return {WIDTH * 0.5f + canvasPoint.x * scale, HEIGHT * 0.5f + canvasPoint.y * scale};
  }

  void Down(Vec2 screen, int finger = 0) {
    E().Input().QueuePointer(finger, TouchPhase::Began, screen);
    harness.Step();
  }
  void MoveTo(Vec2 screen, int finger = 0) {
    E().Input().QueuePointer(finger, TouchPhase::Moved, screen);
    harness.Step();
  }
  void Up(Vec2 screen, int finger = 0) {
    E().Input().QueuePointer(finger, TouchPhase::Ended, screen);
    harness.Step();
  }
  void Tap(Vec2 screen, int finger = 0) {
    Down(screen, finger);
    Up(screen, finger);
  }
  // Press, move in `steps` equal moves (one per frame) and release at `to`.
  void Drag(Vec2 from, Vec2 to, int steps = 4, int finger = 0) {
    Down(from, finger);
    for (int i = 1; i <= steps; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / steps), finger);
    Up(to, finger);
  }
  void Key(engine::Key key) {
    E().Input().QueueKey(key, true);
    harness.Step();
    E().Input().QueueKey(key, false);
    harness.Step();
  }

  HeadlessHarness harness;
  Canvas* canvas = nullptr;
  GameObject* root = nullptr;
  std::unique_ptr<Renderer> renderer;
};

}  // namespace engine::testing
