#pragma once

#include "engine/physics/Layers.h"
#include "game/core/GameLayers.h"
#include "tests/support/HeadlessEngineTest.h"

namespace game::testing {

using test_support::CountContaining;

// The game's layer names while the object lives, and a clean table before and after it: the
// layer table is global, so one test's collision rules never reach the next.
struct GameLayersScope {
  GameLayersScope() {
    engine::Layers::Reset();
    GameLayers::Install();
  }
  ~GameLayersScope() { engine::Layers::Reset(); }
  GameLayersScope(const GameLayersScope&) = delete;
  GameLayersScope& operator=(const GameLayersScope&) = delete;
};

// The shared headless engine with the game's layers, for the level-object and match tests.
class HeadlessGameTest : public test_support::HeadlessEngineTest {
 protected:
  static constexpr float FRAME = test_support::FRAME;
  static int Frames(float seconds) { return test_support::Frames(seconds); }

  GameLayersScope layers;
  engine::Engine& engine = E();
};

}  // namespace game::testing
