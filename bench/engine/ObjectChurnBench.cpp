// Cost of creating and destroying objects: a steady churn of short-lived objects (shots,
// effects), and destroying a whole world of objects that own routines (a scene change).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/engine/BenchWorld.h"
#include "engine/core/Routine.h"
#include "engine/headless/HeadlessHarness.h"

namespace bench {
namespace {

constexpr std::int64_t CHURN_BATCH = 100;  // objects created and destroyed per frame
constexpr float SLEEP_SECONDS = 1.0e7f;    // game seconds; longer than any benchmark run

struct ChurnTally {
  std::int64_t updates = 0;
  std::int64_t destroys = 0;
};

// A short-lived object's component; counts into a tally that outlives it.
class ChurnComponent : public engine::Component {
 public:
  explicit ChurnComponent(ChurnTally& tally) : tally_(tally) {}
  void Update() override { ++tally_.updates; }
  void OnDestroy() override { ++tally_.destroys; }

 private:
  ChurnTally& tally_;
};

// A component that owns routines sleeping for the whole run.
class SleeperComponent : public engine::Component {
 public:
  explicit SleeperComponent(std::int64_t routines) : routines_(routines) {}
  void Start() override {
    for (std::int64_t i = 0; i < routines_; ++i) StartRoutine(Sleep());
  }

 private:
  engine::Routine Sleep() {
    for (;;) co_await engine::WaitForSeconds{SLEEP_SECONDS};
  }
  std::int64_t routines_;
};

// Every frame: the batch created in the previous frame is destroyed and a new batch of
// CHURN_BATCH objects with one component is created; each object lives for one frame.
// range(0): idle objects that stay in the world; range(1): sleeping routines in the world.
void BM_ObjectChurn(benchmark::State& state) {
  const std::int64_t backgroundObjects = state.range(0);
  const std::int64_t backgroundRoutines = state.range(1);
  ChurnTally tally;  // declared before the harness: the last batch is destroyed with the engine
  engine::HeadlessHarness harness;
  engine::Engine& engine = harness.GetEngine();
  CreateObjects<IdleComponent>(engine, backgroundObjects, "Background");
  if (backgroundRoutines > 0) engine.CreateObject("Sleepers")->AddComponent<SleeperComponent>(backgroundRoutines);
  engine.RunFrame(FRAME_TIME);
  if (engine.Routines().Count() != static_cast<std::size_t>(backgroundRoutines)) {
    state.SkipWithError("the background routines did not start");
  }

  std::vector<engine::GameObject*> live;
  live.reserve(CHURN_BATCH);
  for (auto _ : state) {
    for (engine::GameObject* object : live) engine.Destroy(object);
    live.clear();
    for (std::int64_t i = 0; i < CHURN_BATCH; ++i) {
      engine::GameObject* object = engine.CreateObject("Shot");
      object->AddComponent<ChurnComponent>(tally);
      live.push_back(object);
    }
    engine.RunFrame(FRAME_TIME);
  }

  const std::int64_t frames = static_cast<std::int64_t>(state.iterations());
  // Each batch is updated once; all but the last have been destroyed.
  if (tally.updates != CHURN_BATCH * frames || tally.destroys != CHURN_BATCH * (frames - 1)) {
    state.SkipWithError("churned objects were not each updated once and destroyed");
  }
  if (engine.ObjectCount() != static_cast<std::size_t>(backgroundObjects + (backgroundRoutines > 0) + CHURN_BATCH)) {
    state.SkipWithError("destroyed objects were not freed");
  }
  ReportPerItem(state, "per_object", CHURN_BATCH);
}
BENCHMARK(BM_ObjectChurn)
    ->ArgNames({"objects", "routines"})
    ->Args({0, 0})
    ->Args({10'000, 0})
    ->Args({0, 1'000})
    ->Args({0, 10'000})
    ->Unit(benchmark::kMicrosecond);

// The frame in which range(0) objects, each owning one sleeping routine, are all destroyed
// (what unloading a scene full of such objects costs).
void BM_DestroyObjectsWithRoutines(benchmark::State& state) {
  const std::int64_t count = state.range(0);
  engine::HeadlessHarness harness;
  engine::Engine& engine = harness.GetEngine();
  std::vector<engine::GameObject*> objects;
  objects.reserve(static_cast<std::size_t>(count));

  for (auto _ : state) {
    state.PauseTiming();
    objects.clear();
    for (std::int64_t i = 0; i < count; ++i) {
      engine::GameObject* object = engine.CreateObject("Sleeper");
      object->AddComponent<SleeperComponent>(1);
      objects.push_back(object);
    }
    engine.RunFrame(FRAME_TIME);  // Start: each object's routine begins sleeping
    if (engine.Routines().Count() != static_cast<std::size_t>(count)) state.SkipWithError("routines did not start");
    state.ResumeTiming();

    for (engine::GameObject* object : objects) engine.Destroy(object);
    engine.RunFrame(FRAME_TIME);
  }

  if (engine.ObjectCount() != 0 || engine.Routines().Count() != 0) {
    state.SkipWithError("objects or routines survived their destruction");
  }
  ReportPerItem(state, "per_object", count);
}
BENCHMARK(BM_DestroyObjectsWithRoutines)->Arg(1'000)->Arg(4'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench
