// Cost of Engine::RunFrame for a world of idle components: what the frame loop itself costs
// before any game code does real work.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench/engine/BenchWorld.h"
#include "engine/headless/HeadlessHarness.h"

namespace bench {
namespace {

// Every component must have been updated once per frame run; anything else means the loop
// measured something other than what it claims.
template <class T>
bool EveryComponentUpdated(const std::vector<T*>& components, std::int64_t frames) {
  for (const T* component : components) {
    if (component->Updates() != frames) return false;
  }
  return true;
}

// Objects with one idle component (Update only). range(0): number of objects.
void BM_FrameIdleComponents(benchmark::State& state) {
  const std::int64_t count = state.range(0);
  engine::HeadlessHarness harness;
  engine::Engine& engine = harness.GetEngine();
  const auto components = CreateObjects<IdleComponent>(engine, count, "Idle");
  engine.RunFrame(FRAME_TIME);  // runs the pending Starts, so the timed frames are steady ones
  std::int64_t frames = 1;

  for (auto _ : state) {
    engine.RunFrame(FRAME_TIME);
    ++frames;
  }

  if (!EveryComponentUpdated(components, frames)) state.SkipWithError("a component missed an Update");
  ReportPerItem(state, "per_component", count);
}
BENCHMARK(BM_FrameIdleComponents)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

// Objects whose component also has a FixedUpdate; at 1/60 s frames and 0.02 s steps, most
// frames run one fixed step. range(0): number of objects.
void BM_FrameFixedIdleComponents(benchmark::State& state) {
  const std::int64_t count = state.range(0);
  engine::HeadlessHarness harness;
  engine::Engine& engine = harness.GetEngine();
  const auto components = CreateObjects<FixedIdleComponent>(engine, count, "FixedIdle");
  engine.RunFrame(FRAME_TIME);
  std::int64_t frames = 1;
  const std::int64_t fixedBefore = components.front()->FixedUpdates();

  for (auto _ : state) {
    engine.RunFrame(FRAME_TIME);
    ++frames;
  }

  if (!EveryComponentUpdated(components, frames)) state.SkipWithError("a component missed an Update");
  const std::int64_t fixedSteps = components.front()->FixedUpdates() - fixedBefore;
  for (const FixedIdleComponent* component : components) {
    if (component->FixedUpdates() - fixedBefore != fixedSteps) state.SkipWithError("a component missed a FixedUpdate");
  }
  ReportPerItem(state, "per_component", count);
  // Measured, not assumed: how many fixed steps the timed frames ran on average.
  state.counters["fixed_steps_per_frame"] =
      benchmark::Counter(static_cast<double>(fixedSteps), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FrameFixedIdleComponents)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

// An empty world: the fixed cost of a frame with nothing in it.
void BM_FrameEmptyWorld(benchmark::State& state) {
  engine::HeadlessHarness harness;
  engine::Engine& engine = harness.GetEngine();
  for (auto _ : state) engine.RunFrame(FRAME_TIME);
  benchmark::DoNotOptimize(engine.GetClock().frameCount);
}
BENCHMARK(BM_FrameEmptyWorld)->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace bench
