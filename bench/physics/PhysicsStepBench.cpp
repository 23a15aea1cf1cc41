// One physics step of a level-sized world: static walls and ledges, and a few dozen moving
// bodies (ninjas, weapons, stones) falling and resting on them.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "engine/headless/HeadlessHarness.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

void BuildLevel(engine::Engine& engine, int statics, int dynamics) {
  // A grid of ledges 3 units apart, 25 per row.
  for (int i = 0; i < statics; ++i) {
    auto* ledge = engine.CreateObject("ledge")->AddComponent<engine::BoxCollider2D>();
    ledge->transform().SetPosition({static_cast<float>(i % 25) * 3.0f, static_cast<float>(i / 25) * 3.0f, 0.0f});
    ledge->size = {2.0f, 0.5f};
  }
  for (int i = 0; i < dynamics; ++i) {
    engine::GameObject* object = engine.CreateObject("body");
    object->transform().SetPosition(
        {static_cast<float>(i % 25) * 3.0f + 0.3f, 60.0f + static_cast<float>(i / 25), 0.0f});
    engine.BeginConstruction();
    object->AddComponent<engine::Rigidbody2D>()->freezeRotation = (i % 3) == 0;
    if (i % 2 == 0)
      object->AddComponent<engine::BoxCollider2D>()->size = {0.6f, 1.2f};
    else
      object->AddComponent<engine::CircleCollider2D>()->radius = 0.3f;
    engine.EndConstruction();
  }
}

// Time of one fixed step, measured after the bodies have fallen into the level, so the step
// sees resting and moving contacts as a level in play does.
void BM_PhysicsStep(benchmark::State& state) {
  const int statics = static_cast<int>(state.range(0));
  const int dynamics = static_cast<int>(state.range(1));
  engine::HeadlessHarness::Options options;
  options.frameTime = engine::Clock::DEFAULT_FIXED_DELTA_TIME;
  engine::HeadlessHarness harness(options);
  BuildLevel(harness.GetEngine(), statics, dynamics);
  engine::PhysicsWorld& world = engine::PhysicsWorld::Of(harness.GetEngine());
  harness.Step(150);  // three seconds: everything has landed somewhere
  for (auto _ : state) {
    world.FixedStep(engine::Clock::DEFAULT_FIXED_DELTA_TIME);
  }
  int contacts = 0;
  for (b2Contact* c = world.World().GetContactList(); c != nullptr; c = c->GetNext())
    contacts += c->IsTouching() ? 1 : 0;
  state.counters["touching_contacts"] = contacts;
  state.counters["bodies"] = world.World().GetBodyCount();
}
BENCHMARK(BM_PhysicsStep)->Args({500, 30})->Args({2000, 100})->Unit(benchmark::kMicrosecond);

}  // namespace
