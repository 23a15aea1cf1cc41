#pragma once

#include <array>
#include <string_view>

namespace game {

// Fixed game tables: item identifiers, map names and rewards.
//
// Every table is a constexpr std::array of std::string_view, so it is constant-initialised at
// compile time and holds no heap memory. Static objects in other translation units can read
// it during start-up without any initialisation-order risk, which a std::vector<std::string>
// defined in a .cpp would not allow. Copy an entry into a std::string where one is needed.
struct Constants {
  static constexpr float ORTHO_SIZE = 4.92f;
  static constexpr float ORIGINAL_ASPECT_RATIO = 1080.0f / 2220.0f;
  static constexpr int MAX_MAP = 14;

  // Entry 0 of each identifier table is the default item.
  static constexpr auto Skins = std::to_array<std::string_view>(
      {"Yusung", "Geumbyeol", "Mina", "NoName", "Mir", "General", "Nene", "TheL", "Alphago"});
  static constexpr auto Weapons = std::to_array<std::string_view>(
      {"Kunai", "Sword", "Curtana", "Bamboo", "Chochi", "Moon", "Solas", "Hootz", "Ice", "Redrose", "Bluerose", "Gun"});
  static constexpr auto Chakras = std::to_array<std::string_view>({"Jump"});
  static constexpr auto Traps = std::to_array<std::string_view>({"Plant", "Cloud", "Bow", "Bomb", "Light"});
  // Traps that hang in the air instead of standing on the ground.
  static constexpr auto FLOAT_TRAPS = std::to_array<std::string_view>({Traps[1]});

  // Localization keys of the story map names by [season - 1][stage - 1].
  static constexpr std::array<std::array<std::string_view, 8>, 2> StoryMaps{{
      {"title1-1", "title1-2", "title1-3", "title1-4", "title1-5", "title1-6", "title1-7", "title1-8"},
      {"title2-1", "title2-2", "title2-3", "title2-4", "title2-5", "title2-6", "title2-7", "title2-8"},
  }};

  // Localization keys of the multiplayer map choices; entry 0 (the table's "random_map", whose
  // text keeps its inner space) picks a random map.
  static constexpr auto RacingMaps = std::to_array<std::string_view>(
      {"random_map", "title1-2", "title1-3", "title1-5", "title1-6", "title1-8", "title2-1", "title2-3", "title2-4"});
  static constexpr auto SurvivalMaps = std::to_array<std::string_view>({"random_map", "survival_fire", "survival_sky"});

  // Silver won in an individual match, indexed by how many players finished behind you:
  // the last player gets [0], the winner of a four-player match gets [3].
  static constexpr std::array<int, 4> INDIVIDUAL_SILVER_REWARD{0, 50, 75, 100};
};

}  // namespace game
