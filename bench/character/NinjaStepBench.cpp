// One frame with one fixed step of a play map: four ninjas made from the "Ninja" template
// running and jumping against the wall of the "Wall" test map, and twenty kunai in flight
// from their pools. Game code, physics, contacts and animators are all in the figure.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Input.h"
#include "engine/data/DataLoader.h"
#include "engine/headless/HeadlessHarness.h"
#include "engine/physics/Layers.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UIComponents.h"
#include "game/character/ControlsContent.h"
#include "game/character/GameController.h"
#include "game/character/Ninja.h"
#include "game/character/NinjaContent.h"
#include "game/character/Weapon.h"
#include "game/character/WeaponContent.h"
#include "game/character/WeaponPool.h"
#include "game/core/CoreContent.h"
#include "game/core/Managers.h"
#include "platform/multiplayer/Register.h"

namespace {

constexpr int NINJAS = 4;
constexpr int WEAPONS = 20;
constexpr int RETHROW_EVERY = 100;  // steps: 2 s, before the kunai leave the 30-unit map

void Install(engine::Engine& engine) {
  game::InstallCore(engine);
  engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
  engine::RegisterRenderComponents(registry);
  engine::RegisterUIComponents(registry);
  platform::multiplayer::Register(registry);
  game::RegisterControlComponents(registry);
  game::InstallWeapons(engine);
  game::InstallNinja(engine);
  for (const auto& [a, b] : game::Managers::IGNORED_LAYER_PAIRS) engine::Layers::IgnoreLayerCollision(a, b);
  engine::InstallDataTemplates(
      engine,
      {.assetDirectory = {}, .components = nullptr, .mapRootComponent = "", .extraDirectories = {NINJA_TEST_MAPS_DIR}});
}

// Gives the kunai still out back to their pools and throws twenty again, spread over the
// map's height, half of them to the left, so the number in flight stays twenty.
void ThrowAll(const std::vector<game::Ninja*>& ninjas, std::vector<engine::GameObject*>& thrown) {
  for (engine::GameObject* object : thrown) {
    if (object->ActiveSelf()) object->GetComponent<game::Weapon>()->DestroySelf();
  }
  thrown.clear();
  for (int i = 0; i < WEAPONS; ++i) {
    game::WeaponPool* pool = ninjas[static_cast<std::size_t>(i % NINJAS)]->Pool();
    const float direction = i % 2 == 0 ? 1.0f : -1.0f;
    thrown.push_back(pool->InitWeapon({direction > 0 ? 1.0f : 18.0f, 8.0f + 0.2f * static_cast<float>(i)}, direction,
                                      "Sprites/Kunai", ""));
  }
}

void BM_NinjaStep(benchmark::State& state) {
  std::string pattern = (std::filesystem::temp_directory_path() / "ninja-bench-XXXXXX").string();
  const std::filesystem::path dir = ::mkdtemp(pattern.data());
  {
    engine::HeadlessHarness harness(
        {.frameTime = engine::Clock::DEFAULT_FIXED_DELTA_TIME, .settingsFile = dir / "settings.json"});
    engine::Engine& engine = harness.GetEngine();
    Install(engine);
    engine.LoadSceneNow("MainScene");
    engine.Instantiate("Wall");
    auto* controller = engine.CreateObject("Controller")->AddComponent<game::GameController>();
    std::vector<game::Ninja*> ninjas;
    for (int i = 0; i < NINJAS; ++i) {
      engine::GameObject* object = engine.Instantiate("Ninja", {6.0f + 3.0f * static_cast<float>(i), 1.6f, 0.0f});
      ninjas.push_back(object->GetComponent<game::Ninja>());
      ninjas.back()->controller = controller;
      ninjas.back()->isInfiniteWeapon = true;
    }
    engine.Input().QueueKey(engine::Key::Right, true);
    engine.Input().QueueKey(engine::Key::Space, true);
    harness.Step(50);
    std::vector<engine::GameObject*> thrown;
    ThrowAll(ninjas, thrown);
    int steps = 0;
    for (auto _ : state) {
      harness.Step();
      if (++steps % RETHROW_EVERY == 0) {
        state.PauseTiming();
        ThrowAll(ninjas, thrown);
        state.ResumeTiming();
      }
    }
    state.counters["objects"] = static_cast<double>(engine.ObjectCount());
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_NinjaStep)->Unit(benchmark::kMicrosecond);

}  // namespace
