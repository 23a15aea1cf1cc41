#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// The 32 physics layers: a name per number and which pairs of layers collide. Layer 0 is
// "Default". The project fills in its own names at start-up; every pair collides until
// told otherwise. Process-wide, like the rest of the physics settings.
class Layers {
 public:
  static constexpr int COUNT = 32;
  static constexpr int DEFAULT = 0;

  static void SetName(int layer, std::string_view name);
  // -1 for a name no layer has.
  static int NameToLayer(std::string_view name);
  static std::string_view LayerToName(int layer);
  // A bit mask of the named layers (unknown names add nothing).
  static std::uint32_t GetMask(std::initializer_list<std::string_view> names);

  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);
  // Bit i set when `layer` collides with layer i.
  static std::uint32_t CollisionMask(int layer);

  // Back to only "Default" named and every pair colliding (tests).
  static void Reset();
};

}  // namespace engine
