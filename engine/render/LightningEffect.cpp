/*
 * Builds a jagged world-space line and draws it as a glow with a core on top. Strike makes the
 * points when the effect is enabled and again from Update as the interval passes; Draw only reads
 * them. An empty point list is the cleared state, which stops both the timer and the drawing.
 */
#include "engine/render/LightningEffect.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

namespace engine {

// Strike draws from this generator, so seeding it first makes the sequence of shapes repeatable.
void LightningEffect::Awake() { random_.seed(static_cast<std::uint32_t>(seed)); }

void LightningEffect::OnEnable() {
  Renderable::OnEnable();
  Strike();
}

void LightningEffect::Strike() {
  points_.clear();
  // At least one segment, so the division for `t` below is never by zero.
  const int count = std::max(segments, 1);
  const Vec2 from = transform().TransformPoint(startPoint);
  const Vec2 to = transform().TransformPoint(endPoint);
  const Vec2 along = to - from;
  const float length = along.Length();
  // Unit vector across the bolt: along (0, -6) gives (1, 0). The fallback avoids dividing by zero
  // when both ends coincide.
  const Vec2 side = length > 0.0f ? Vec2{-along.y / length, along.x / length} : Vec2{1.0f, 0.0f};
  std::uniform_real_distribution<float> offset(-jitter, jitter);
  for (int i = 0; i <= count; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(count);
    // The ends stay exactly on their points; 12 segments give 13 points, 11 of them displaced.
    const bool end = i == 0 || i == count;
    points_.push_back(from + along * t + side * (end ? 0.0f : offset(random_)));
  }
  // Time beyond the interval is dropped: at 0.05 with frames of 0.02, the bolt changes every third
  // frame.
  sinceRefresh_ = 0.0f;
}

void LightningEffect::Clear() { points_.clear(); }

void LightningEffect::Update() {
  if (points_.empty() || refreshInterval <= 0.0f) return;
  sinceRefresh_ += Time::DeltaTime();
  if (sinceRefresh_ >= refreshInterval) Strike();
}

void LightningEffect::Draw(Renderer& renderer, const Affine2D& worldToScreen) {
  if (points_.size() < 2) return;
  // The root of the area scale is the length scale: a determinant of 10000 means 100 pixels per
  // unit. Taking the absolute value allows for mirrored views.
  const float pixelsPerUnit = std::sqrt(std::fabs(worldToScreen.Determinant()));
  // The whole glow goes first, so no segment's glow covers a neighbour's core.
  for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
    renderer.DrawLine(worldToScreen.Apply(points_[i]), worldToScreen.Apply(points_[i + 1]), glowWidth * pixelsPerUnit,
                      glowColor);
  }
  for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
    renderer.DrawLine(worldToScreen.Apply(points_[i]), worldToScreen.Apply(points_[i + 1]), width * pixelsPerUnit,
                      color);
  }
}

void LightningEffect::Register(ComponentRegistry& registry) {
  registry.Register<LightningEffect>("LightningEffect", [](FieldList<LightningEffect>& fields) {
    fields.Add("sortingOrder", &LightningEffect::sortingOrder)
        .Add("startPoint", &LightningEffect::startPoint)
        .Add("endPoint", &LightningEffect::endPoint)
        .Add("segments", &LightningEffect::segments)
        .Add("jitter", &LightningEffect::jitter)
        .Add("width", &LightningEffect::width)
        .Add("glowWidth", &LightningEffect::glowWidth)
        .Add("refreshInterval", &LightningEffect::refreshInterval)
        .Add("seed", &LightningEffect::seed);
  });
}

}  // namespace engine
