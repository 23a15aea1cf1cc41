#pragma once

#include "engine/core/EngineModule.h"

namespace engine {
class Engine;
}

namespace game {

// What one game client keeps across scenes, outside any object: an engine module, so several
// clients in one process each keep their own. The scene managers hold their lasting values
// here rather than in statics.
class GameState : public engine::EngineModule {
 public:
  explicit GameState(engine::Engine& /*engine*/) {}

  static GameState& Of(engine::Engine& engine);

  // Story stage scenes left since the last interstitial; kept across scenes, not across runs
  // of the program.
  int storyPlays = 0;
};

}  // namespace game
