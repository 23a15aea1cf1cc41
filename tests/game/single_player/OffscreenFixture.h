#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Application.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"

namespace game::testing {

// The engine of the fixture `Base` drawn offscreen at half the phone's size into `renderer`.
template <typename Base>
class Offscreen : public Base {
 protected:
  static constexpr int WIDTH = 720, HEIGHT = 1480;  // pixels

  void SetUp() override {
    Base::SetUp();
    this->E().template OwnedModule<engine::RenderModule>().SetTarget(&renderer);
  }
  void TearDown() override {
    this->E().template OwnedModule<engine::RenderModule>().SetTarget(nullptr);
    engine::Screen::SetSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
    Base::TearDown();
  }

  // Saves the picture as `name` into the folder the environment variable `folderVariable`
  // names; nothing when it names none.
  void SaveInto(const char* folderVariable, const char* name) {
    const char* folder = std::getenv(folderVariable);
    if (folder == nullptr || *folder == '\0') return;
    std::string error;
    EXPECT_TRUE(renderer.SavePng(std::filesystem::path(folder) / name, &error)) << error;
  }

  // True when the pixel at (x, y from the top) has the play windows' panel colour.
  bool PanelAt(int x, int y) const {
    const engine::Rgba8 p = renderer.PixelAt(x, y);
    return std::abs(p.r - 24) < 8 && std::abs(p.g - 30) < 8 && std::abs(p.b - 48) < 8;
  }

  engine::Renderer renderer{WIDTH, HEIGHT};
};

}  // namespace game::testing
