/*
 * Saves a rendered frame as a PNG for whoever asks through the environment; with the variable
 * unset or empty, tests write no file.
 */
#include "tests/support/Screenshots.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/Renderer.h"

namespace test_support {

void SaveScreenshot(const engine::Renderer& renderer, std::string_view name) {
  const char* folder = std::getenv("NINJA_SCREEN_SHOTS");
  if (folder == nullptr || *folder == '\0') return;
  std::string error;
  EXPECT_TRUE(renderer.SavePng(std::filesystem::path(folder) / name, &error)) << error;
}

}  // namespace test_support
