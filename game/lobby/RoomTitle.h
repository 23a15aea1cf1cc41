#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// The title rule of a new room: at most MAX_LENGTH UTF-16 code units, and apart from its
// spaces only letters and digits (Unicode letters, Hangul included). The title keeps its spaces.
struct RoomTitle {
  static constexpr std::size_t MAX_LENGTH = 30;  // UTF-16 code units

  // The title of a room created with the title left empty: the nickname in the locale's default title
  // (room_title_default).
  static std::string Default(std::string_view nickname);
  // The localization key of the title's first problem, length before characters; nullopt for
  // an acceptable title. Bytes that are not UTF-8 count as special characters.
  static std::optional<std::string_view> Check(std::string_view title);
};

}  // namespace game
