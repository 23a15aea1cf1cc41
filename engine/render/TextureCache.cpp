/*
 * Serves shared textures by path: Load looks in the loaded textures, then in the failed paths, and
 * only then reads the file, so a bad file costs one read and one log line until Forget, Put or
 * Clear drops its entry.
 */
#include "engine/render/TextureCache.h"

#include "engine/base/AssetDirectory.h"
#include "engine/base/Log.h"

namespace engine {

std::filesystem::path TextureCache::Resolve(std::string_view path) {
  const std::filesystem::path file(path);
  return file.is_absolute() ? file : AssetDirectory() / file;
}

std::shared_ptr<const Texture> TextureCache::Load(std::string_view path) {
  if (path.empty()) return nullptr;
  if (auto it = textures_.find(path); it != textures_.end()) return it->second;
  if (failed_.count(path) != 0) return nullptr;
  std::string error;
  std::optional<Bitmap> bitmap = Bitmap::Load(Resolve(path), &error);
  if (!bitmap) {
    Log::Error("Texture '" + std::string(path) + "' could not be read: " + error);
    failed_.emplace(path);
    return nullptr;
  }
  auto texture = std::make_shared<const Texture>(std::move(*bitmap));
  // The key is the path as the caller wrote it, so a relative and an absolute spelling of one file
  // make two entries.
  textures_.emplace(std::string(path), texture);
  return texture;
}

void TextureCache::Put(std::string path, std::shared_ptr<const Texture> texture) {
  failed_.erase(path);
  textures_[std::move(path)] = std::move(texture);
}

void TextureCache::Forget(std::string_view path) {
  if (auto it = textures_.find(path); it != textures_.end()) textures_.erase(it);
  if (auto it = failed_.find(path); it != failed_.end()) failed_.erase(it);
}

void TextureCache::Clear() {
  textures_.clear();
  failed_.clear();
}

}  // namespace engine
