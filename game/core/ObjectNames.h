#pragma once

#include <string_view>

namespace game {

// Naming conventions that mark special scene objects. An object follows a convention when
// its name contains the convention as a case-sensitive substring.
struct ObjectNames {
  static constexpr std::string_view LOG = "Log";                   // log platform
  static constexpr std::string_view SLIDING_ZONE = "SlidingZone";  // trigger of a low passage
  static constexpr std::string_view HEAD = "Head";                 // head collider of traps and enemies

  static bool Contains(std::string_view objectName, std::string_view convention) {
    return objectName.find(convention) != std::string_view::npos;
  }
};

}  // namespace game
