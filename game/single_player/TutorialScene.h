#pragma once

#include <string_view>

namespace engine {
class Engine;
}

namespace game {

class TutorialManager;

// The tutorial scene, built around a map (its buttons call the manager's methods):
//   Managers (the bootstrap)
//   Main Camera            Camera + FollowCamera (camGO)
//   ControlsCanvas         the "UI/Controls" template: the controls and the key layout editor,
//                          whose close button ends the editor step
//   <map>                  mapGO; the sections are its "Levels/Level0" ... "Level6" (inactive
//                          until their step), the start positions its "SpawnPoints" in order
//   Ninja                  the "Ninja" template with SuccessContactSubject, at the first start
//   TutorialCanvas         the CANVAS template over the controls (sorting order 20):
//     PauseButton, MessageHolder (HorizontalLayoutGroup)/Message, Indicator, and the window
//     templates over them, hidden: PauseWindow/Panel/{Title, Home, Restart, Continue},
//     ClearWindow/Panel/{Title, Home, Restart}
//   TutorialManager
// A map that does not load, or lacks sections or positions, is logged; the scene is still
// built so that its ways out work.
struct TutorialScene {
  static constexpr std::string_view LEVELS = "Levels";
  static constexpr std::string_view LEVEL_PREFIX = "Level";
  static constexpr std::string_view SPAWN_POINTS = "SpawnPoints";
  static constexpr std::string_view CANVAS = "UI/Screens/TutorialCanvas";
  static constexpr std::string_view PAUSE_WINDOW = "UI/Windows/Tutorial/PauseWindow";
  static constexpr std::string_view CLEAR_WINDOW = "UI/Windows/Tutorial/ClearWindow";

  static TutorialManager* Build(engine::Engine& engine, std::string_view map);
};

}  // namespace game
