/*
 * Keeps the season and an optional zero-based stage index in function-local statics, and converts
 * between them and the one-based map code. Selecting a map code splits it into both parts; reading
 * the selection joins them again. The two parts can also be set separately, as paging through the
 * seasons does. A value out of range is logged and leaves the earlier selection as it was.
 */
#include "game/single_player/StorySelection.h"

#include <string>

#include "engine/base/Log.h"
#include "game/core/ResourcePaths.h"

namespace game {
namespace {

std::optional<std::int32_t>& Index() {
  static std::optional<std::int32_t> index;
  return index;
}

std::int32_t& CurrentSeason() {
  static std::int32_t season = 1;
  return season;
}

}  // namespace

void StorySelection::SelectStage(std::int32_t mapCode) {
  if (!StoryMapCode::IsValid(mapCode)) {
    engine::Log::Error("Story: no stage " + std::to_string(mapCode) + " to select (1 to " +
                       std::to_string(StoryMapCode::COUNT) + ")");
    return;
  }
  CurrentSeason() = StoryMapCode::Season(mapCode);
  // The index is zero-based while stages count from 1: map code 10 gives season 2 and index 1, and
  // SelectedStage() adds the 1 back.
  Index() = StoryMapCode::Stage(mapCode) - 1;
}

void StorySelection::ClearSelection() { Index().reset(); }

std::optional<std::int32_t> StorySelection::SelectedStage() {
  if (!Index()) return std::nullopt;
  return StoryMapCode::FromSeasonStage(CurrentSeason(), *Index() + 1);
}

std::int32_t StorySelection::Season() { return CurrentSeason(); }

void StorySelection::SetSeason(std::int32_t season) {
  if (season < 1 || season > StoryMapCode::SEASONS) {
    engine::Log::Error("Story: no season " + std::to_string(season));
    return;
  }
  // The index is kept, so with index 2 a change from season 1 to 2 moves the selected map code
  // from 3 to 11.
  CurrentSeason() = season;
}

std::optional<std::int32_t> StorySelection::MapNumberParam() { return Index(); }

void StorySelection::SetMapNumberParam(std::int32_t index) {
  if (index < 0 || index >= StoryMapCode::STAGES_PER_SEASON) {
    engine::Log::Error("Story: no stage index " + std::to_string(index) + " in a season (0 to " +
                       std::to_string(StoryMapCode::STAGES_PER_SEASON - 1) + ")");
    return;
  }
  Index() = index;
}

std::int32_t StorySelection::MapCode() { return SelectedStage().value_or(1); }

std::string StorySelection::MapDisplayCode() { return StoryMapCode::DisplayCode(MapCode()); }

}  // namespace game
