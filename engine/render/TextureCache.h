#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/render/Texture.h"

namespace engine {

// Textures by file. A relative path is looked up under the asset folder; a file that cannot
// be read is logged once and yields null (a fixed file is read again after Forget).
class TextureCache {
 public:
  std::shared_ptr<const Texture> Load(std::string_view path);
  // Registers a texture made in code under a name of its own (for example "ui/white").
  void Put(std::string path, std::shared_ptr<const Texture> texture);
  void Forget(std::string_view path);
  void Clear();
  std::size_t Size() const { return textures_.size(); }

  static std::filesystem::path Resolve(std::string_view path);

 private:
  std::map<std::string, std::shared_ptr<const Texture>, std::less<>> textures_;
  std::set<std::string, std::less<>> failed_;
};

}  // namespace engine
