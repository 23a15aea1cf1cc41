#pragma once

#include "engine/base/Vector.h"
#include "engine/core/Component.h"

namespace engine {

class ComponentRegistry;

// An orthographic camera looking along +z. `orthographicSize` is half the view height in
// world units; the width follows the aspect (screen width / height).
class Camera : public Component {
 public:
  float orthographicSize = 5.0f;  // world units
  float aspectOverride = 0.0f;    // width / height; 0 follows the screen

  float Aspect() const;
  // x and y from 0 to 1 across the view (0,0 bottom-left); z is the distance in front of the
  // camera in world units (negative behind it).
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  // Screen pixels (origin bottom-left) to and from world points.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;

  // The camera that renders the game: the most recently enabled active camera.
  static Camera* Main();

  void OnEnable() override;
  void OnDisable() override;

  static void Register(ComponentRegistry& registry);
};

}  // namespace engine
