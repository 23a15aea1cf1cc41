#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/sprites/Sprite.h"

namespace engine {

// Separates a sheet's path from a sprite's name: "Sprites/Characters/Yusung#Run_0".
inline constexpr char SPRITE_NAME_SEPARATOR = '#';

// Reads the sheet at resource path `path` under `root`: the atlas <root>/<path>.json with the
// image it names, or, without an atlas, <root>/<path>.png as one sprite covering the image.
// Null, with `error` naming the file, the sprite and the field, when either is refused.
std::shared_ptr<SpriteSheet> ReadSpriteSheet(const std::filesystem::path& root, std::string_view path,
                                             std::string* error);

// Resolves sprite paths ("Sheet" or "Sheet#Name") through the cache's sheets without a log
// line for a path that does not resolve: each sheet is first checked against its files once
// per resolver, and only a sheet that reads cleanly is loaded through the cache. Sprites
// come from the cached sheet, so every user of a sprite shares one object.
// "Sheet" alone is the sheet's only sprite, or else its sprite named like the file.
class SpriteResolver {
 public:
  explicit SpriteResolver(ResourceCache& cache) : cache_(cache) {}
  std::shared_ptr<Sprite> Resolve(std::string_view path, std::string* error);
  // The sheet at `sheetPath` from the cache, checked first in the same way.
  std::shared_ptr<SpriteSheet> Sheet(const std::string& sheetPath, std::string* error);

 private:
  std::shared_ptr<SpriteSheet> Check(const std::string& sheetPath, std::string* error);

  ResourceCache& cache_;
  std::map<std::string, std::shared_ptr<SpriteSheet>, std::less<>> checked_;
  std::map<std::string, std::string, std::less<>> refused_;
};

// Registers the SpriteSheet and Sprite loaders, which read from AssetDirectory() and log one
// line naming the file, the sprite and the field when a file is refused.
void RegisterSpriteLoaders(ResourceCache& cache);

// Every sprite of every sheet in the asset folder `folderPath` (not its sub-folders), sorted
// by name (byte order; sprites of equal name keep the order of their sheets' file names).
// A refused sheet is logged and left out; a missing folder is logged and yields nothing.
std::vector<std::shared_ptr<Sprite>> LoadAllSprites(ResourceCache& cache, std::string_view folderPath);
// The same through the cache of the engine running the current frame (its sprite loaders
// must be registered).
std::vector<std::shared_ptr<Sprite>> LoadAllSprites(std::string_view folderPath);

}  // namespace engine
