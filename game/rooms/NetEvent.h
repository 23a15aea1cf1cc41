#pragma once

#include <cstdint>

namespace game {

// Codes of the events raised in rooms.
struct NetEvent {
  static constexpr std::uint8_t PLAYER_DIE = 0;     // never raised
  static constexpr std::uint8_t WATCHER_SOUND = 1;  // [3D vector position, string sound name], to the others
  static constexpr std::uint8_t CHAT = 2;           // [string sender nickname, string text], to all
};

}  // namespace game
