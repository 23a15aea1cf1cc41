#pragma once

#include <array>
#include <string_view>

namespace engine {
class Engine;
}

namespace game {

class StoryGameManager;

// The story stage scene, built in code:
//   Managers (the bootstrap)
//   Main Camera            Camera + FollowCamera (the manager's camGO)
//   ControlsCanvas         the "UI/Controls" template: controls and the key layout editor
//   StoryCanvas            screen canvas over the controls (sorting order 20):
//     Timer, PauseButton, BlindPanel (Image + Animator "UI/StoryGame/BlindAnimation"),
//     StartWindow/Panel/{Title, Content, Hint},
//     PauseWindow/Panel/{Title, Continue, Restart, KeySetting, Home},
//     FailedWindow/Panel/{Title, Restart, Training, Home},
//     ClearWindow/Panel/{Title, CurrentLabel, Current, MyBestLabel, MyBest, WorldBestLabel,
//                        WorldBest, Restart, Next, Home}
//   StoryGameManager       with GoldEffect, SilverEffect, SkinEffect (each with Particle)
// The map itself is loaded by the manager when it starts.
struct StoryGameScene {
  static constexpr std::string_view BLIND_ANIMATION = "UI/StoryGame/BlindAnimation";
  static constexpr std::array<std::string_view, 3> BANNERS{"UI/StoryBanner1", "UI/StoryBanner2", "UI/StoryBanner3"};

  static StoryGameManager* Build(engine::Engine& engine);
  // The promotion banner templates named in BANNERS.
  static void RegisterBanners(engine::Engine& engine);
};

}  // namespace game
