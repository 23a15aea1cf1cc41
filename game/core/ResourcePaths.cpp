/*
 * Joins fixed folder names with the caller's ids to form resource paths, without checking that the
 * resource exists. StoryMapCode::DisplayCode turns a map number into the code that StoryMap and
 * Background expect.
 */
#include "game/core/ResourcePaths.h"

#include <initializer_list>

#include "game/core/Constants.h"

namespace game {
namespace {

std::string Join(std::initializer_list<std::string_view> parts) {
  std::string path;
  for (std::string_view part : parts) path += part;
  return path;
}

// The story map name table is indexed by the same season and stage numbers.
static_assert(Constants::StoryMaps.size() == StoryMapCode::SEASONS &&
              Constants::StoryMaps[0].size() == StoryMapCode::STAGES_PER_SEASON);

}  // namespace

std::string ResourcePaths::StoryMap(std::string_view displayCode) { return Join({"Story/Map", displayCode}); }

std::string ResourcePaths::MultiMap(std::string_view modeName, int mapNumber) {
  // The text from std::to_string lives until the end of this full expression, so its view stays
  // valid while Join copies it.
  return Join({"Multi/", modeName, "/", modeName, "Map", std::to_string(mapNumber)});
}

std::string ResourcePaths::Trap(std::string_view trapId) { return Join({"Traps/", trapId}); }

std::string ResourcePaths::Sprite(std::string_view itemId) { return Join({"Sprites/", itemId}); }

std::string ResourcePaths::CharacterAnimation(std::string_view skin) {
  return Join({"Animations/Characters/", skin, "/", skin});
}

std::string ResourcePaths::ShopAnimation(std::string_view skin) {
  return Join({"Animations/Shop/", skin, "/", skin, "_Shop"});
}

std::string ResourcePaths::Background(std::string_view displayCode) { return Join({"Backgrounds/Map", displayCode}); }

std::string StoryMapCode::DisplayCode(int mapCode) {
  // Map 16 gives season 15 / 8 + 1 = 2 and stage 15 % 8 + 1 = 8, so "2-8"; 0 and 17 give an empty
  // string.
  if (!IsValid(mapCode)) return {};
  return std::to_string(Season(mapCode)) + "-" + std::to_string(Stage(mapCode));
}

}  // namespace game
