#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Component;
class GameObject;
class InputField;
class LayoutGroup;
class Text;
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

  // Shows the text of localization `key` (with `arguments` in its "{N}" places) on `text`
  // through a LocalizedText on its object, which later SetKey calls change. Returns `text`.
  static engine::Text& Localize(engine::Text& text, std::string key, std::vector<std::string> arguments = {});
  // The same for the first Text on `element`'s object or below it (a button's or toggle's label).
  static engine::Text& LocalizeLabel(engine::Component& element, std::string key);
  // The same for the placeholder an empty input field shows.
  static void LocalizePlaceholder(engine::InputField& field, std::string key);
};

}  // namespace game
