#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/headless/HeadlessHarness.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "platform/ads/AdProvider.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardedAd.h"
#include "platform/localization/Localization.h"
#include "tests/platform/ads/OverlayQueries.h"
#include "tests/support/Frame.h"

namespace platform::ads::testing {

// A headless engine on the game's 540 x 1110 window (one canvas unit is 0.375 pixels), 50
// frames a second, drawn into a picture, with the engine's advertising provider. Touches go
// through the engine's input like the window's do. The ads' words come from the game's text table.
class AdTest : public ::testing::Test {
 protected:
  static constexpr int WIDTH = engine::Screen::DEFAULT_WIDTH, HEIGHT = engine::Screen::DEFAULT_HEIGHT;
  static constexpr float FRAME = test_support::FRAME;
  static constexpr float PIXELS_PER_UNIT = WIDTH / 1440.0f;

  AdTest()
      : sink_([this](const engine::LogRecord& record) {
          if (record.level == engine::LogLevel::Error) errors.push_back(record.text);
        }) {
    engine::LocalizedText::SetLookup([](std::string_view key) { return platform::Localization::Get(key); });
    E().OwnedModule<engine::RenderModule>().SetTarget(&renderer);
  }
  ~AdTest() override {
    E().OwnedModule<engine::RenderModule>().SetTarget(nullptr);
    engine::LocalizedText::SetLookup({});
  }

  engine::Engine& E() { return harness.GetEngine(); }
  AdProvider& Provider() { return AdProvider::Of(E()); }
  void Step(int frames = 1) { harness.Step(frames); }
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds / FRAME + 0.5f)); }

  engine::GameObject* OnOverlay(std::string_view path) { return testing::OnOverlay(E(), path); }

  // A press and release on the centre of `element`, through the engine's input.
  void TapOn(engine::GameObject& element) { Tap(ScreenCentreOf(E(), element)); }
  void Tap(engine::Vec2 screen) {
    E().Input().QueuePointer(0, engine::TouchPhase::Began, screen);
    Step();
    E().Input().QueuePointer(0, engine::TouchPhase::Ended, screen);
    Step();
  }

  // A scene button (under the ads) that counts its clicks, at canvas point `at` of `size`.
  engine::Button* SceneButton(engine::Vec2 at, engine::Vec2 size, int& clicks) {
    if (sceneCanvas_ == nullptr) sceneCanvas_ = engine::ui::CreateCanvas(E(), "Scene");
    engine::Button* button =
        engine::ui::CreateButton(sceneCanvas_->gameObject(), "Button", {{0.5f, 0.5f}, at, size}, "");
    button->onClick.AddListener([&clicks] { ++clicks; });
    return button;
  }

  // Pixel of the last drawn frame, `yFromBottom` pixels above the bottom edge.
  engine::Rgba8 PixelAt(int x, int yFromBottom) const { return renderer.PixelAt(x, HEIGHT - 1 - yFromBottom); }
  static bool Near(engine::Rgba8 pixel, engine::Color color) {
    const auto close = [](int channel, float value) {
      return std::abs(channel - static_cast<int>(value * 255.0f + 0.5f)) <= 6;
    };
    return close(pixel.r, color.r) && close(pixel.g, color.g) && close(pixel.b, color.b);
  }

  // Saves the last frame into $NINJA_AD_SHOTS when it names a folder.
  void Save(const char* name) {
    const char* folder = std::getenv("NINJA_AD_SHOTS");
    if (folder == nullptr || *folder == '\0') return;
    std::string error;
    EXPECT_TRUE(renderer.SavePng(std::filesystem::path(folder) / name, &error)) << error;
  }

  engine::HeadlessHarness harness{engine::HeadlessHarness::Options{.frameTime = FRAME, .settingsFile = {}}};
  engine::Renderer renderer{WIDTH, HEIGHT};
  std::vector<std::string> errors;

 private:
  engine::ScopedLogSink sink_;
  engine::Canvas* sceneCanvas_ = nullptr;
};

}  // namespace platform::ads::testing
