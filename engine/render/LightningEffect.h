#pragma once

#include <random>
#include <vector>

#include "engine/base/Vector.h"
#include "engine/render/Color.h"
#include "engine/render/Renderable.h"

namespace engine {

class ComponentRegistry;

// A lightning bolt: a jagged line from `startPoint` to `endPoint` (local units) that takes a
// new random shape every `refreshInterval` seconds while it is shown, drawn as a bright core
// with a wider, fainter glow. Clear() removes the bolt until it is shown again or Strike()
// draws a new one.
class LightningEffect : public Renderable {
 public:
  Vec2 startPoint{0.0f, 3.0f};  // local units
  Vec2 endPoint{0.0f, -3.0f};   // local units
  int segments = 12;
  float jitter = 0.35f;    // world units; how far a bend may stray from the straight line
  float width = 0.08f;     // world units, the core
  float glowWidth = 0.3f;  // world units, the glow around it
  Color color = Color::FromBytes(200, 225, 255);
  Color glowColor = Color::FromBytes(120, 160, 255, 110);
  float refreshInterval = 0.05f;  // seconds of game time; 0 keeps one shape
  int seed = 7;

  void Strike();
  void Clear();
  // The bend points in world units; empty while cleared.
  const std::vector<Vec2>& Points() const { return points_; }

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void Draw(Renderer& renderer, const Affine2D& worldToScreen) override;

  static void Register(ComponentRegistry& registry);

 private:
  std::vector<Vec2> points_;
  std::minstd_rand random_;
  float sinceRefresh_ = 0.0f;
};

}  // namespace engine
