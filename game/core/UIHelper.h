#pragma once

#include <string>
#include <string_view>

namespace game {

// Helpers shared by screens. (The pointer and layout helpers arrive with the UI toolkit.)
struct UIHelper {
  // Backend id of the sentinel account whose record ends every stage leaderboard.
  static const std::string& END_PLAYER_ID();
  // True for the sentinel's row, which leaderboard lists skip.
  static bool IsEndData(std::string_view id);
};

}  // namespace game
