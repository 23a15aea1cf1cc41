#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Vector.h"

namespace engine {

inline constexpr float DEFAULT_PIXELS_PER_UNIT = 100.0f;

// A rectangle of a sheet's image, as a renderer draws it.
struct Sprite {
  std::string name;
  std::string texturePath;  // the image file the renderer opens
  int x = 0;                // pixels from the image's left edge
  int y = 0;                // pixels from the image's top edge
  int w = 0;                // pixels
  int h = 0;                // pixels
  // The point placed at the object's position, in fractions of w and h from the rect's
  // bottom-left corner (x to the right, y up); the default is the centre.
  Vec2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = DEFAULT_PIXELS_PER_UNIT;  // image pixels per world unit

  // Width and height in world units.
  Vec2 SizeInWorldUnits() const {
    return {static_cast<float>(w) / pixelsPerUnit, static_cast<float>(h) / pixelsPerUnit};
  }
};

// One loaded sheet: an image and the sprites cut from it, in the order of the atlas.
class SpriteSheet {
 public:
  SpriteSheet(std::string path, std::string sourceFile, std::string texturePath, int imageWidth, int imageHeight,
              std::vector<std::shared_ptr<Sprite>> sprites);

  const std::string& Path() const { return path_; }              // resource path, e.g. "Sprites/Kunai"
  const std::string& SourceFile() const { return sourceFile_; }  // the atlas, or the image when there is none
  const std::string& TexturePath() const { return texturePath_; }
  int ImageWidth() const { return imageWidth_; }    // pixels
  int ImageHeight() const { return imageHeight_; }  // pixels
  const std::vector<std::shared_ptr<Sprite>>& Sprites() const { return sprites_; }
  // Null when the sheet has no sprite of that name.
  std::shared_ptr<Sprite> Find(std::string_view name) const;

 private:
  std::string path_;
  std::string sourceFile_;
  std::string texturePath_;
  int imageWidth_;
  int imageHeight_;
  std::vector<std::shared_ptr<Sprite>> sprites_;
  std::map<std::string, std::shared_ptr<Sprite>, std::less<>> byName_;
};

}  // namespace engine
