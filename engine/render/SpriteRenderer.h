#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/base/Vector.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/Renderable.h"
#include "engine/render/SpritePathLookup.h"
#include "engine/sprites/Sprite.h"

namespace engine {

class ComponentRegistry;
class Texture;

// Draws a sprite at its object's place, rotation and scale: the current frame of an Animator
// on the same object while it plays, else a rect of a sheet (`sprite`, or `spritePath`
// resolved through the resource cache), else a whole image (`texturePath`), else a solid
// rectangle of `size`. The colour tints it, its alpha and the material's
// dissolve amount fade it, flipX / flipY mirror it about its pivot.
class SpriteRenderer : public Renderable {
 public:
  std::shared_ptr<Sprite> sprite;
  std::string spritePath;   // "Sheet" or "Sheet#Name"; used while `sprite` is null
  std::string texturePath;  // an image file (asset-relative), drawn whole, centred
  Color color;
  bool flipX = false;
  bool flipY = false;
  Vec2 size{1.0f, 1.0f};                          // world units; the solid rectangle's size
  float pixelsPerUnit = DEFAULT_PIXELS_PER_UNIT;  // image pixels per world unit for `texturePath`
  Material material;

  // Data form of `color` ("#RRGGBBAA" or a colour name); applied when the object wakes.
  std::string colorText;

  // The corners of what is drawn, in world units (bottom-left, bottom-right, top-right,
  // top-left of the picture, mirroring applied).
  std::array<Vec2, 4> WorldCorners(Renderer* renderer);
  std::shared_ptr<Sprite> ResolvedSprite();

  void Awake() override;
  void Draw(Renderer& renderer, const Affine2D& worldToScreen) override;

  static void Register(ComponentRegistry& registry);

 private:
  // The local rectangle (pivot at the origin) and texture of what is drawn.
  struct Picture {
    const Texture* texture = nullptr;
    TexelRect source;
    Vec2 min, max;  // local units
  };
  Picture Resolve(Renderer* renderer);
  std::array<Vec2, 4> LocalCorners(const Picture& picture) const;

  SpritePathLookup spriteLookup_;
};

}  // namespace engine
