// Cost of the routine scheduler: resuming routines every frame, and checking routines whose
// timed wait is not yet due.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/engine/BenchWorld.h"
#include "engine/core/Routine.h"
#include "engine/headless/HeadlessHarness.h"

namespace bench {
namespace {

// Long enough that no sleeping routine wakes during a benchmark run (game seconds).
constexpr float SLEEP_SECONDS = 1.0e7f;

enum class WaitStyle { NextFrame, Sleeping };

// One component that starts all the routines in its Start, so the frame time is the
// scheduler's and not that of many objects (measured on its own in FrameLoopBench).
class RoutineHost : public engine::Component {
 public:
  RoutineHost(std::int64_t routines, WaitStyle style) : routines_(routines), style_(style) {}

  void Start() override {
    for (std::int64_t i = 0; i < routines_; ++i) {
      StartRoutine(style_ == WaitStyle::NextFrame ? EveryFrame() : Sleeping());
    }
  }
  std::int64_t Resumes() const { return resumes_; }

 private:
  engine::Routine EveryFrame() {
    for (;;) {
      ++resumes_;
      co_await engine::NextFrame{};
    }
  }
  engine::Routine Sleeping() {
    for (;;) {
      ++resumes_;
      co_await engine::WaitForSeconds{SLEEP_SECONDS};
    }
  }

  std::int64_t routines_;
  WaitStyle style_;
  std::int64_t resumes_ = 0;
};

// range(0) routines, each resumed every frame.
void BM_RoutinesNextFrame(benchmark::State& state) {
  const std::int64_t count = state.range(0);
  engine::HeadlessHarness harness;
  engine::Engine& engine = harness.GetEngine();
  auto* host = engine.CreateObject("RoutineHost")->AddComponent<RoutineHost>(count, WaitStyle::NextFrame);
  engine.RunFrame(FRAME_TIME);  // Start: every routine runs up to its first wait
  const std::int64_t before = host->Resumes();

  for (auto _ : state) engine.RunFrame(FRAME_TIME);

  const std::int64_t resumes = host->Resumes() - before;
  if (resumes != count * static_cast<std::int64_t>(state.iterations())) {
    state.SkipWithError("routines were not resumed once per frame each");
  }
  ReportPerItem(state, "per_resume", count);
}
BENCHMARK(BM_RoutinesNextFrame)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

// range(0) routines waiting on WaitForSeconds that is never due: the cost of looking at them.
void BM_RoutinesSleeping(benchmark::State& state) {
  const std::int64_t count = state.range(0);
  engine::HeadlessHarness harness;
  engine::Engine& engine = harness.GetEngine();
  auto* host = engine.CreateObject("RoutineHost")->AddComponent<RoutineHost>(count, WaitStyle::Sleeping);
  engine.RunFrame(FRAME_TIME);
  const std::int64_t before = host->Resumes();

  for (auto _ : state) engine.RunFrame(FRAME_TIME);

  if (before != count || host->Resumes() != before) state.SkipWithError("a sleeping routine woke up");
  ReportPerItem(state, "per_routine", count);
}
BENCHMARK(BM_RoutinesSleeping)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bench
