#pragma once

#include <cstdint>
#include <optional>

namespace game {

// The story stage chosen for the next "StoryGameScene", and the season the main screen
// shows. Process-wide, like the stage window that sets them; the story manager reads the
// selection when it is created.
struct StorySelection {
  // A story map code (1 to 16); an invalid code is refused with an error line.
  static void SelectStage(std::int32_t mapCode);
  static void ClearSelection();
  static std::optional<std::int32_t> SelectedStage();

  static std::int32_t Season();  // 1 or 2; 1 until set
  static void SetSeason(std::int32_t season);
};

}  // namespace game
