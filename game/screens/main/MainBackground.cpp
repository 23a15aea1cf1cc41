#include "game/screens/main/MainBackground.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace game {

void MainBackground::Awake() { rect = GetComponent<engine::RectTransform>(); }

void MainBackground::Update() {
  engine::RectTransform* own = rect.Get();
  if (own == nullptr) return;
  const float step = Velocity * engine::Time::DeltaTime();
  engine::Vec2 at = own->anchoredPosition;
  if (isVertical) {
    at.y += step;
  } else {
    at.x += step;
  }
  own->anchoredPosition = at;

  // At an edge the image turns back towards the other one; turning only when it moves
  // outwards keeps a step past the edge from flipping it every frame.
  const engine::Vec2 size = own->sizeDelta;
  const float position = isVertical ? at.y : at.x;
  const float overhang = isVertical ? (size.y - FRAME_HEIGHT) / 2.0f : (size.x - FRAME_WIDTH) / 2.0f;
  if (position <= -overhang && Velocity < 0.0f)
    Velocity = -Velocity;
  else if (position >= overhang && Velocity > 0.0f)
    Velocity = -Velocity;
}

void MainBackground::Register(engine::ComponentRegistry& registry) {
  registry.Register<MainBackground>("MainBackground", [](engine::FieldList<MainBackground>& fields) {
    fields.Add("Velocity", &MainBackground::Velocity).Add("isVertical", &MainBackground::isVertical);
  });
}

}  // namespace game
