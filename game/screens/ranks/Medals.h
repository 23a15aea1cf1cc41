#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string_view>

namespace engine {
class Image;
struct Sprite;
}  // namespace engine

namespace game::screens {

enum class Medal { None, Crown, Gold, Silver, Bronze, Steel };

// The medal pictures of the leaderboard rows, looked up once per owner. A medal whose
// picture is not drawn yet shows as a square of its colour; no medal hides the image.
class MedalSprites {
 public:
  static constexpr std::string_view GOLD = "UI/Medals/Gold";
  static constexpr std::string_view SILVER = "UI/Medals/Silver";
  static constexpr std::string_view BRONZE = "UI/Medals/Bronze";
  static constexpr std::string_view STEEL = "UI/Medals/Steel";
  static constexpr std::string_view CROWN = "UI/Medals/Crown";

  // The medal of a plain list's position (0 for the top): gold, silver, bronze, steel for 3
  // to 9, none from 10.
  static Medal ForPosition(int position);
  static std::string_view PathOf(Medal medal);  // empty for None

  void Show(engine::Image& image, Medal medal);

 private:
  static constexpr std::size_t KINDS = 6;
  std::array<std::optional<std::shared_ptr<engine::Sprite>>, KINDS> found_;
};

}  // namespace game::screens
