#pragma once

#include <memory>
#include <string>

#include "engine/render/SpritePathLookup.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

class ComponentRegistry;
class Texture;

enum class ImageType { Simple = 0, Filled = 1 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };

// A picture stretched over its rectangle: a sprite, else a whole image file, else a solid
// rectangle of its colour. Filled, only `fillAmount` (0 to 1) of it shows: a part of its
// width or height from the `fillOrigin` side (0 left / bottom, 1 right / top), or a sector
// starting at the `fillOrigin` edge (0 bottom, 1 right, 2 top, 3 left) turning clockwise or
// anticlockwise.
class Image : public Graphic {
 public:
  std::shared_ptr<Sprite> sprite;
  std::string spritePath;   // "Sheet" or "Sheet#Name", while `sprite` is null
  std::string texturePath;  // an image file, asset-relative
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  float fillAmount = 1.0f;
  bool fillClockwise = true;
  bool preserveAspect = false;

  void SetFillAmount(float amount);
  // The filled part in fractions of the rectangle, as a list of convex pieces (for tests and
  // for drawing); each piece is a list of points from (0, 0) bottom-left to (1, 1).
  std::vector<std::vector<Vec2>> FilledPieces() const;

  void DrawGraphic(UIDrawContext& context) override;

  static void Register(ComponentRegistry& registry);

 private:
  std::shared_ptr<Sprite> ResolvedSprite();

  SpritePathLookup spriteLookup_;
};

}  // namespace engine
