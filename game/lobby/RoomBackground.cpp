/*
 * Shows the picture of the current room's map, scaled uniformly against the map bound and lifted
 * so that its lower edge rests on BOTTOM. Refresh does the work for both Start and the map event.
 * Its early returns all come before the transform or renderer is touched, so a failed lookup
 * leaves the shown picture whole.
 */
#include "game/lobby/RoomBackground.h"

#include <algorithm>
#include <span>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sprites/SpriteLoading.h"
#include "game/core/GameEvent.h"
#include "game/core/ResourcePaths.h"
#include "game/rooms/RoomHelper.h"

namespace game {

namespace {

// Half the size of the polygon's outline in the world, from its points: the physics shapes of
// a collider that has not stepped yet are not built.
engine::Vec2 HalfSize(const engine::PolygonCollider2D& polygon) {
  if (polygon.points.empty()) return {};
  engine::Vec2 min = polygon.transform().TransformPoint(polygon.points.front()), max = min;
  for (const engine::Vec2& local : polygon.points) {
    // Each point goes to world space before it is compared, so the collider's own scale and
    // rotation count in the box.
    const engine::Vec2 p = polygon.transform().TransformPoint(local);
    min = {std::min(min.x, p.x), std::min(min.y, p.y)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y)};
  }
  return (max - min) * 0.5f;
}

}  // namespace

float RoomBackground::ScaleFor(engine::Vec2 picture, engine::Vec2 bound) {
  const float a = picture.x, b = picture.y, c = bound.x, d = bound.y;
  float s = a >= b ? d / b : c / a;
  // A tall picture is fitted by width first and may fall short: half-size 4x5 over 6x9 gives 1.5
  // and a height of 7.5, so the scale grows by 9 / 7.5 to 1.8.
  if (d > b * s) s *= d / (b * s);
  return s;
}

void RoomBackground::Awake() {
  spriteRenderer = gameObject().GetComponent<engine::SpriteRenderer>();
  // The handler captures this, so the subscription must not outlive the component; OnDestroy
  // resets it.
  mapChanged_ = platform::EventSubscription(GameEvent::MAP_CHANGED, [this] { Refresh(); });
}

void RoomBackground::Start() { Refresh(); }

void RoomBackground::OnDestroy() { mapChanged_.Reset(); }

void RoomBackground::Refresh() {
  const bool survival = RoomHelper::GameMode() == RoomHelper::Mode::Survival;
  const auto codes =
      survival ? std::span<const std::string_view>(SURVIVAL_MAP) : std::span<const std::string_view>(RACING_MAP);
  const std::int32_t map = RoomHelper::GetMapNumber();
  // Racing takes 0 to 8 and survival 0 to 2, so map 4 is "1-6" in racing and has no picture in
  // survival.
  if (map < 0 || static_cast<std::size_t>(map) >= codes.size()) return;  // no picture for it: keep the one shown
  engine::SpriteResolver resolver(GetEngine().Resources());
  std::string error;
  const auto sheet = resolver.Sheet(ResourcePaths::Background(codes[static_cast<std::size_t>(map)]), &error);
  if (sheet == nullptr || sheet->Sprites().empty()) return;
  engine::SpriteRenderer* renderer = spriteRenderer.Get();
  if (renderer == nullptr) return;

  const std::shared_ptr<engine::Sprite>& sprite = sheet->Sprites().front();
  const engine::Vec2 half = sprite->SizeInWorldUnits() * 0.5f;
  const engine::PolygonCollider2D* bound = mapBound.Get();
  // Without a bound the picture is measured against itself, which makes the scale 1.
  const engine::Vec2 boundHalf = bound != nullptr ? HalfSize(*bound) : half;
  const float s = ScaleFor(half, boundHalf);
  transform().SetLocalScale({s, s});
  // For a sprite pivoted at its centre, a half height of 6 at scale 1.5 gives y = 9 - 9.6 = -0.6.
  transform().SetPosition({0.0f, s * half.y + BOTTOM, 0.0f});
  renderer->sprite = sprite;
  renderer->SetEnabled(true);
}

void RoomBackground::Register(engine::ComponentRegistry& registry) {
  registry.Register<RoomBackground>("RoomBackground");
}

}  // namespace game
