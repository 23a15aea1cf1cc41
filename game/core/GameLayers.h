#pragma once

#include <string_view>

namespace game {

// The game's physics layers by name. Game code turns a name into its number through
// engine::Layers::NameToLayer each time; the numbers below are the project's layer table.
struct GameLayers {
  static constexpr std::string_view DEFAULT = "Default";
  static constexpr std::string_view WALL = "Wall";
  static constexpr std::string_view MOVING_WALL = "MovingWall";
  static constexpr std::string_view TRAP = "Trap";
  static constexpr std::string_view PLAYER = "Player";
  static constexpr std::string_view ENEMY = "Enemy";
  static constexpr std::string_view IGNORE = "Ignore";
  static constexpr std::string_view TRAP_INSTALLABLE = "TrapInstallable";
  static constexpr std::string_view UI = "UI";

  struct Entry {
    int number;
    std::string_view name;
  };
  // Layer 31 "Ignore" collides with none of 0, 8, 9, 10, 11; "TrapInstallable" (8) meets
  // neither the default geometry nor ninjas, so weapons and ninjas pass it.
  static constexpr Entry TABLE[] = {{0, DEFAULT}, {5, UI},    {8, TRAP_INSTALLABLE}, {9, TRAP},   {10, PLAYER},
                                    {11, ENEMY},  {12, WALL}, {13, MOVING_WALL},     {31, IGNORE}};

  // Names the engine's layers after the table.
  static void Install();
};

}  // namespace game
