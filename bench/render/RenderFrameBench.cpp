// A frame of the visual check scene at the phone's full size (1080 x 2220) drawn by the
// software renderer, with 300 extra sprites over the view and a screen-filling grid of
// labelled buttons over everything.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "apps/ninja/CheckScene.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/headless/HeadlessHarness.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "game/character/ControlsContent.h"
#include "game/core/CoreContent.h"
#include "game/core/DisplayComponents.h"
#include "platform/toast/ToastView.h"

namespace {

constexpr int WIDTH = 1080;   // pixels
constexpr int HEIGHT = 2220;  // pixels
constexpr int EXTRA_SPRITES = 300;
constexpr float FRAME_TIME = 1.0f / 60.0f;

// The scene loaded and warmed up (text drawn once, textures read) before timing.
struct CheckSceneWorld {
  CheckSceneWorld() {
    engine::Screen::SetSize(WIDTH, HEIGHT);
    settings = std::filesystem::temp_directory_path() / ("render-bench-" + std::to_string(::getpid()) + ".json");
    harness = std::make_unique<engine::HeadlessHarness>(engine::HeadlessHarness::Options{.settingsFile = settings});
    engine::Engine& engine = harness->GetEngine();
    game::InstallCore(engine);
    game::RegisterDisplayComponents(engine::ComponentRegistry::Global());
    game::InstallControls(engine);
    apps::RegisterCheckScene(engine, {EXTRA_SPRITES, true});
    platform::ToastView::Create(engine);
    engine.OwnedModule<engine::RenderModule>().SetTarget(&renderer);
    engine.LoadSceneNow(apps::CHECK_SCENE);
    harness->Step(30);
  }
  ~CheckSceneWorld() {
    harness->GetEngine().OwnedModule<engine::RenderModule>().SetTarget(nullptr);
    harness.reset();
    std::filesystem::remove(settings);
    engine::Screen::SetSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
  }
  engine::Engine& E() { return harness->GetEngine(); }

  std::filesystem::path settings;
  engine::Renderer renderer{WIDTH, HEIGHT};
  std::unique_ptr<engine::HeadlessHarness> harness;
};

// Drawing only: the world, then the canvases laid out and drawn, the frame's bands drawn on
// `threads` threads (the argument).
void BM_DrawCheckScene(benchmark::State& state) {
  CheckSceneWorld world;
  world.renderer.SetThreads(static_cast<int>(state.range(0)));
  engine::RenderModule& module = world.E().OwnedModule<engine::RenderModule>();
  engine::Renderer::Counters counters;
  for (auto _ : state) {
    module.DrawFrame();
    counters = world.renderer.FrameCounters();
    benchmark::DoNotOptimize(world.renderer.Frame().Data());
  }
  // The work timed is the work of the scene: every extra sprite and the grid were drawn.
  if (counters.quads < EXTRA_SPRITES + 8 * 18 * 2) state.SkipWithError("the scene drew fewer quads than it holds");
  state.counters["quads"] = static_cast<double>(counters.quads);
  state.counters["Mpixels"] = static_cast<double>(counters.pixels) / 1e6;
}
BENCHMARK(BM_DrawCheckScene)->ArgName("threads")->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

// A whole frame of the engine with that scene: input, updates, layout, events and drawing
// (on one thread).
void BM_CheckSceneFrame(benchmark::State& state) {
  CheckSceneWorld world;
  const std::int64_t first = world.E().GetClock().frameCount;
  for (auto _ : state) world.E().RunFrame(FRAME_TIME);
  if (world.E().GetClock().frameCount - first != static_cast<std::int64_t>(state.iterations())) {
    state.SkipWithError("frames were not run");
  }
  if (world.renderer.FrameCounters().quads < EXTRA_SPRITES) state.SkipWithError("nothing was drawn");
}
BENCHMARK(BM_CheckSceneFrame)->Unit(benchmark::kMillisecond);

}  // namespace
