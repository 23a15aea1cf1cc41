#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace common::backend_api {

// The nickname rule: every character a letter or digit in the Unicode sense (Hangul syllables
// are letters), then 3 to 15 UTF-16 code units. The game's name windows apply it before they
// send a name, and the server again before it stores one, so no client can store a name the
// game could not have entered.
inline constexpr std::size_t DISPLAY_NAME_MIN_LENGTH = 3;   // UTF-16 code units
inline constexpr std::size_t DISPLAY_NAME_MAX_LENGTH = 15;  // UTF-16 code units

enum class DisplayNameProblem {
  Characters,  // a character that is no letter or digit, or bytes that are not UTF-8
  Length,
};

// The first problem of `name`, characters before length; nullopt for an acceptable name.
std::optional<DisplayNameProblem> CheckDisplayName(std::string_view name);

}  // namespace common::backend_api
