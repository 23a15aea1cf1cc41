#pragma once

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/headless/HeadlessHarness.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

namespace engine::testing {

// A 100 x 100 pixel screen showing the world from (-5, -5) to (5, 5): ten pixels a unit,
// cleared to black.
class WorldTest : public ::testing::Test {
 protected:
  WorldTest() {
    Screen::SetSize(100, 100);
    E().OwnedModule<RenderModule>().SetTarget(&renderer);
    E().OwnedModule<RenderModule>().clearColor = Color::Black();
    camera = E().CreateObject("Camera")->AddComponent<Camera>();
    camera->transform().SetPosition({0.0f, 0.0f, -10.0f});
    camera->orthographicSize = 5.0f;
  }
  ~WorldTest() override { Screen::SetSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT); }

  Engine& E() { return harness.GetEngine(); }
  // A solid square of `size` world units.
  SpriteRenderer* Square(const char* name, Vec2 at, Color color, float size = 2.0f, int order = 0, float z = 0.0f) {
    GameObject* object = E().CreateObject(name);
    object->transform().SetPosition({at.x, at.y, z});
    auto* sprite = object->AddComponent<SpriteRenderer>();
    sprite->size = {size, size};
    sprite->color = color;
    sprite->sortingOrder = order;
    return sprite;
  }
  // The pixel at a world point.
  Rgba8 At(Vec2 world) const {
    return renderer.PixelAt(static_cast<int>((world.x + 5.0f) * 10.0f), static_cast<int>((5.0f - world.y) * 10.0f));
  }

  HeadlessHarness harness;
  Renderer renderer{100, 100};
  Camera* camera = nullptr;
};

}  // namespace engine::testing
