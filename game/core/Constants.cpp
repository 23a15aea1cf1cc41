#include "game/core/Constants.h"

#include <algorithm>

namespace game {
namespace {

// Compile-time checks of the tables, so a bad edit fails the build rather than a match.

template <typename Table>
constexpr bool NoEmptyEntry(const Table& table) {
  return std::none_of(table.begin(), table.end(), [](std::string_view entry) { return entry.empty(); });
}

static_assert(NoEmptyEntry(Constants::Skins) && NoEmptyEntry(Constants::Weapons) && NoEmptyEntry(Constants::Chakras) &&
              NoEmptyEntry(Constants::Traps) && NoEmptyEntry(Constants::RacingMaps) &&
              NoEmptyEntry(Constants::SurvivalMaps));
// StoryMaps has a fixed row size, so a missing name would silently be an empty view.
static_assert(NoEmptyEntry(Constants::StoryMaps[0]) && NoEmptyEntry(Constants::StoryMaps[1]));

static_assert(std::all_of(Constants::FLOAT_TRAPS.begin(), Constants::FLOAT_TRAPS.end(), [](std::string_view trap) {
  return std::find(Constants::Traps.begin(), Constants::Traps.end(), trap) != Constants::Traps.end();
}));

// Both map lists share the random-map entry at index 0.
static_assert(Constants::RacingMaps[0] == Constants::SurvivalMaps[0]);

// A better finishing place never earns less.
static_assert(std::is_sorted(Constants::INDIVIDUAL_SILVER_REWARD.begin(), Constants::INDIVIDUAL_SILVER_REWARD.end()));

}  // namespace
}  // namespace game
