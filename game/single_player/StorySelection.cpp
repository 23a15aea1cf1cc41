#include "game/single_player/StorySelection.h"

#include <string>

#include "engine/base/Log.h"
#include "game/core/ResourcePaths.h"

namespace game {
namespace {

std::optional<std::int32_t>& Selected() {
  static std::optional<std::int32_t> selected;
  return selected;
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
  Selected() = mapCode;
}

void StorySelection::ClearSelection() { Selected().reset(); }

std::optional<std::int32_t> StorySelection::SelectedStage() { return Selected(); }

std::int32_t StorySelection::Season() { return CurrentSeason(); }

void StorySelection::SetSeason(std::int32_t season) {
  if (season < 1 || season > StoryMapCode::SEASONS) {
    engine::Log::Error("Story: no season " + std::to_string(season));
    return;
  }
  CurrentSeason() = season;
}

}  // namespace game
