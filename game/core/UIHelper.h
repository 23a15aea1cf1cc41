#pragma once

#include <string>
#include <string_view>

namespace engine {
class GameObject;
class LayoutGroup;
}  // namespace engine

namespace game {

// Helpers shared by screens.
struct UIHelper {
  // Backend id of the sentinel account whose record ends every stage leaderboard.
  static const std::string& END_PLAYER_ID();
  // True for the sentinel's row, which leaderboard lists skip.
  static bool IsEndData(std::string_view id);

  // True when a user-interface element that takes pointer hits lies under the mouse
  // position (which follows the first touch). False without a user interface.
  static bool IsPointerOverUIObject();
  // Destroys every child of `object` (at the end of the frame, like any destroy).
  static void removeAllChildren(engine::GameObject& object);
  // Lays out every canvas, switches the group off and on, and lays out again, so the group's
  // children stand where it puts them at once.
  static void ForceRefreshLayoutGroup(engine::LayoutGroup& layout);
};

}  // namespace game
