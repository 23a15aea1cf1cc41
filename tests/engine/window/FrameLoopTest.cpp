/*
 * Drives FrameLoop over a real SDL window on the headless driver and checks frame counts, return
 * codes and the saved screenshot. The fixture owns the Window and the Engine; each test lends both
 * to a loop on its own stack, runs it, then reads the outcome from the loop, the engine's clock or
 * a component that counts its updates. The tests share the static Screen size, which is expected
 * to match the window once a loop exists.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/render/Bitmap.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "engine/window/FrameLoop.h"
#include "engine/window/Window.h"
#include "tests/engine/window/SdlEnvironment.h"
#include "tests/support/ScratchFolder.h"

namespace engine::testing {
namespace {

class Counter : public Component {
 public:
  int updates = 0;
  void Update() override { ++updates; }
};

class FrameLoopTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { UseHeadlessSdlDrivers(); }
  void SetUp() override {
    std::string error;
    window = Window::Open({120, 240, false, true, "test"}, &error);
    ASSERT_NE(window, nullptr) << error;
  }
  void TearDown() override {
    engine.reset();
    window.reset();
    // Screen is static, so without this the 120 by 240 size would leak into later tests of the
    // same process.
    Screen::SetSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT);
  }
  std::unique_ptr<Window> window;
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  test_support::ScratchFolder folder{"frame-loop"};
};

TEST_F(FrameLoopTest, RunsTheFramesAskedForAndSavesTheLastOne) {
  auto* counter = engine->CreateObject("Counter")->AddComponent<Counter>();
  engine->OwnedModule<RenderModule>().clearColor = Color(0.0f, 1.0f, 0.0f);
  FrameLoop loop(*engine, *window);
  EXPECT_EQ(Screen::Width(), window->PixelWidth());
  FrameLoop::Options options;
  options.frames = 5;
  options.screenshotAtEnd = folder.Path("last.png");
  ASSERT_EQ(loop.Run(options), 0);
  EXPECT_EQ(loop.FramesRun(), 5);
  EXPECT_EQ(counter->updates, 5);
  std::string error;
  const std::optional<Bitmap> saved = Bitmap::Load(folder.Path("last.png"), &error);
  ASSERT_TRUE(saved) << error;
  EXPECT_EQ(saved->Width(), 120);
  // The middle of the 120 by 240 image. The scene holds nothing to draw, so the green set as clear
  // colour must be there.
  EXPECT_EQ(Unpremultiply(saved->At(60, 120)).g, 255);
}

TEST_F(FrameLoopTest, AQuitEndsTheRunAndAnUnwritableScreenshotIsAFailure) {
  FrameLoop loop(*engine, *window);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // Queued before Run, so the loop meets it before the first frame and FramesRun stays 0. The
  // return value of 1 then comes from the screenshot, as no folder can be created under /proc.
  SDL_PushEvent(&quit);
  FrameLoop::Options options;
  options.screenshotAtEnd = "/proc/no-such-folder/shot.png";
  EXPECT_EQ(loop.Run(options), 1);
  EXPECT_EQ(loop.FramesRun(), 0);
}

TEST_F(FrameLoopTest, TheLoopKeepsToTheTargetFrameRateWithoutCountingTime) {
  // Only the frame count is checked: frames are paced, never skipped or doubled.
  engine->GetClock().targetFrameRate = 120;
  auto* counter = engine->CreateObject("Counter")->AddComponent<Counter>();
  FrameLoop loop(*engine, *window);
  FrameLoop::Options options;
  options.frames = 3;
  ASSERT_EQ(loop.Run(options), 0);
  EXPECT_EQ(counter->updates, 3);
  EXPECT_EQ(engine->GetClock().frameCount, 3);
}

}  // namespace
}  // namespace engine::testing
