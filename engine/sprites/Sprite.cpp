/*
 * Builds a sheet's name index beside its ordered sprite list, so that Find can look a name up in a
 * map.
 */
#include "engine/sprites/Sprite.h"

namespace engine {

SpriteSheet::SpriteSheet(std::string path, std::string sourceFile, std::string texturePath, int imageWidth,
                         int imageHeight, std::vector<std::shared_ptr<Sprite>> sprites)
    : path_(std::move(path)),
      sourceFile_(std::move(sourceFile)),
      texturePath_(std::move(texturePath)),
      imageWidth_(imageWidth),
      imageHeight_(imageHeight),
      sprites_(std::move(sprites)) {
  // emplace keeps the first sprite of a repeated name. The loop uses sprites_ because the
  // parameter has been moved from.
  for (const auto& sprite : sprites_) byName_.emplace(sprite->name, sprite);
}

std::shared_ptr<Sprite> SpriteSheet::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

}  // namespace engine
