#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace game {

// The current story stage: the season the main screen shows and the stage index within it
// that the stage window selected. One process-wide selection, read by the story and
// training stages, the backend manager's records of the selected stage and the sign-in
// loading; the story window pages it, the story stage moves it on when a season is done.
//
// The stage number (map code) is (season - 1) * 8 + index + 1; without an index there is
// no selection and the stage number reads 1.
struct StorySelection {
  // Selects a story map code (1 to 16): its season and its index. An invalid code is
  // refused with an error line.
  static void SelectStage(std::int32_t mapCode);
  // Forgets the index (the season stays).
  static void ClearSelection();
  // The selected map code; nullopt until an index is set.
  static std::optional<std::int32_t> SelectedStage();

  static std::int32_t Season();  // 1 or 2; 1 until set
  static void SetSeason(std::int32_t season);

  // The stage index within the season (0 to 7); nullopt until the first stage window.
  static std::optional<std::int32_t> MapNumberParam();
  // An index outside 0 to 7 is refused with an error line.
  static void SetMapNumberParam(std::int32_t index);

  // The selected stage number, 1 without a selection.
  static std::int32_t MapCode();
  // "{season}-{stage}" of MapCode(), "1-1" without a selection.
  static std::string MapDisplayCode();
};

}  // namespace game
