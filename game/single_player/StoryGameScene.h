#pragma once

#include <array>
#include <string_view>

namespace engine {
class Engine;
}

namespace game {

class StoryGameManager;

// The story stage scene:
//   Managers (the bootstrap)
//   Main Camera            Camera + FollowCamera (the manager's camGO)
//   ControlsCanvas         the "UI/Controls" template: controls and the key layout editor
//   StoryCanvas            the CANVAS template over the controls (sorting order 20):
//     Timer, PauseButton, BlindPanel (Image + Animator "UI/StoryGame/BlindAnimation"),
//     and the window templates built over them, hidden:
//     StartWindow/Panel/{Title, Content, Hint},
//     PauseWindow/Panel/{Title, Home, KeySetting, Restart, Continue},
//     FailedWindow/Panel/{Title, Home, Training, Restart},
//     ClearWindow/Panel/{Title, CurrentLabel, Current, MyBestLabel, MyBest, WorldBestLabel,
//                        WorldBest, Home, Restart, Next}
//   StoryGameManager       with GoldEffect, SilverEffect, SkinEffect (each with Particle)
// The scene hands the parts to the manager and wires the buttons to it; the map itself is
// loaded by the manager when it starts.
struct StoryGameScene {
  static constexpr std::string_view CANVAS = "UI/Screens/StoryCanvas";
  static constexpr std::string_view START_WINDOW = "UI/Windows/Story/StartWindow";
  static constexpr std::string_view PAUSE_WINDOW = "UI/Windows/Story/PauseWindow";
  static constexpr std::string_view FAILED_WINDOW = "UI/Windows/Story/FailedWindow";
  static constexpr std::string_view CLEAR_WINDOW = "UI/Windows/Story/ClearWindow";
  // The promotion banners, one of which shows over the canvas after a clear or a failure.
  static constexpr std::array<std::string_view, 3> BANNERS{"UI/StoryGame/Banner1", "UI/StoryGame/Banner2",
                                                           "UI/StoryGame/Banner3"};

  static StoryGameManager* Build(engine::Engine& engine);
};

}  // namespace game
