#pragma once

// Shared pieces of the engine benchmarks: the frame time, cheap components whose work the
// optimiser cannot drop, and the per-item counters every benchmark reports.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace bench {

inline constexpr float FRAME_TIME = 1.0f / 60.0f;  // seconds; the frame time the game runs at

// A component that does nothing in Update but count (a store the optimiser has to keep, since
// the count is read back to check the engine really called every component).
class IdleComponent : public engine::Component {
 public:
  void Update() override { ++updates_; }
  std::int64_t Updates() const { return updates_; }

 private:
  std::int64_t updates_ = 0;
};

// The same with a FixedUpdate, so the fixed steps of the frame call it too.
class FixedIdleComponent : public engine::Component {
 public:
  void FixedUpdate() override { ++fixedUpdates_; }
  void Update() override { ++updates_; }
  std::int64_t Updates() const { return updates_; }
  std::int64_t FixedUpdates() const { return fixedUpdates_; }

 private:
  std::int64_t updates_ = 0;
  std::int64_t fixedUpdates_ = 0;
};

// Creates `count` root objects, each with one component of type T, and returns the components.
template <class T>
std::vector<T*> CreateObjects(engine::Engine& engine, std::int64_t count, const std::string& name) {
  std::vector<T*> components;
  components.reserve(static_cast<std::size_t>(count));
  for (std::int64_t i = 0; i < count; ++i) components.push_back(engine.CreateObject(name)->AddComponent<T>());
  return components;
}

// Reports, next to the time per frame, the time per `perFrame` items (components, routines,
// objects) and the items handled per second.
inline void ReportPerItem(benchmark::State& state, const char* counterName, std::int64_t perFrame) {
  state.counters[counterName] = benchmark::Counter(
      static_cast<double>(perFrame), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetItemsProcessed(state.iterations() * perFrame);
}

}  // namespace bench
