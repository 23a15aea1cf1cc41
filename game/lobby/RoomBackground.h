#pragma once

#include <array>
#include <string_view>

#include "engine/base/Vector.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "platform/events/EventBus.h"

namespace engine {
class ComponentRegistry;
class PolygonCollider2D;
class SpriteRenderer;
}  // namespace engine

namespace game {

// The waiting room's picture behind the room map: the background of the room's map (by mode
// and map number, entry 0 being the random map's picture), scaled to cover the map's bound
// and standing on BOTTOM. Drawn when it starts and again on every MAP_CHANGED.
class RoomBackground : public engine::Component {
 public:
  static constexpr std::array<std::string_view, 9> RACING_MAP{"1-1", "1-2", "1-3", "1-5", "1-6",
                                                              "1-8", "2-1", "2-3", "2-4"};
  static constexpr std::array<std::string_view, 3> SURVIVAL_MAP{"1-1", "2-5", "2-3"};
  static constexpr float BOTTOM = -9.6f;  // world units: where the picture's bottom edge rests

  engine::Ref<engine::PolygonCollider2D> mapBound;     // the scene's bound of the room map
  engine::Ref<engine::SpriteRenderer> spriteRenderer;  // its own, taken when it wakes

  // The scale of a picture of half-size `picture` over a bound of half-size `bound` (world
  // units): fit the longer side of the picture, then grow until it covers the bound's height.
  static float ScaleFor(engine::Vec2 picture, engine::Vec2 bound);

  // Shows the current room's map picture; keeps the current one when there is none.
  void Refresh();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  static void Register(engine::ComponentRegistry& registry);

 private:
  platform::EventSubscription mapChanged_;
};

}  // namespace game
