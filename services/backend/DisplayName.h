#pragma once

#include <string>
#include <string_view>

namespace services::backend {

// Display names.
struct DisplayName {
  // Whether the name keeps the nickname rule (common/backend_api/DisplayNameRule.h), which the
  // server checks again so no client can store a name the game could not have entered.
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
