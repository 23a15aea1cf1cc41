#pragma once

#include <string>

#include "engine/base/Vector.h"
#include "engine/render/Color.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/Renderable.h"
#include "engine/render/SpritePathLookup.h"

namespace engine {

class Camera;
class ComponentRegistry;

// A painted scene behind the world that always fills the main camera's view. The picture is
// scaled to cover the view at any aspect, keeping its proportions (and, as every sprite, its
// nearest-texel look), and enlarged by `parallax` to leave it room to slide: when the camera
// moves, the picture moves `parallax` times as far across the screen as the world does
// (0 keeps it fixed on the screen, 1 fixed in the world). It is centred on the camera's
// confining bounds (a FollowCamera's on the camera), or on its own object without them. Where
// the bounds give the camera more travel than the picture has room, the picture slides more
// slowly, so that its edges never come into view.
class ParallaxBackground : public Renderable {
 public:
  ParallaxBackground() { sortingOrder = -100; }

  std::string spritePath;  // "Sheet" or "Sheet#Name", resolved through the resource cache
  float parallax = 0.2f;   // 0 to 1: the share of the world's motion on screen the picture follows
  Color color;             // tints the picture

  // Data form of `color` ("#RRGGBBAA" or a colour name); applied when the object wakes.
  std::string colorText;

  // Where the picture lies in world units for `camera`'s view as drawn this frame, for a
  // picture whose width is `pictureAspect` times its height.
  WorldBounds Placement(const Camera& camera, float pictureAspect) const;

  void Awake() override;
  void Draw(Renderer& renderer, const Affine2D& worldToScreen) override;

  static void Register(ComponentRegistry& registry);

 private:
  SpritePathLookup picture_;
};

}  // namespace engine
