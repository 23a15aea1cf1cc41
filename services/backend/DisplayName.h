#pragma once

#include <string>
#include <string_view>

namespace services::backend {

// Display names: 3 to 15 UTF-16 code units, every character a letter or a digit in the
// Unicode sense (the rule the game's name windows apply). The server checks it again so no
// client can store a name the game could not have entered.
struct DisplayName {
  static constexpr std::size_t MIN_LENGTH = 3, MAX_LENGTH = 15;  // UTF-16 code units

  static bool IsValid(std::string_view name);
  // The stored unique key: ASCII letters folded to lower case ("Tamrix" and "tamrix").
  static std::string Key(std::string_view name);
  // The form names are compared in for uniqueness, reservations and the look-up: NFKC with
  // case folding, mapped to Unicode's confusable skeleton and folded again, so look-alikes
  // such as "ｔａｍｒｉｘ", "tаmrix" (Cyrillic а), "tamrıx" and "NinjaKing"/"NinjaKıng" meet.
  // Text that is not UTF-8 is read with replacement characters.
  static std::string Skeleton(std::string_view name);
};

}  // namespace services::backend
