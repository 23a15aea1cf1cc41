#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/base/Log.h"

namespace engine {

// Cache of loaded resources (sprites, clips, animation controllers...) by type and path.
// Each resource type registers the loader that reads it; a path that fails to load is
// logged and yields null, and the failure is not cached so a fixed file loads next time.
class ResourceCache {
 public:
  template <class T>
  using Loader = std::function<std::shared_ptr<T>(const std::string& path)>;

  template <class T>
  void SetLoader(Loader<T> loader) {
    loaders_[std::type_index(typeid(T))] = [loader = std::move(loader)](const std::string& path) {
      return std::static_pointer_cast<void>(loader(path));
    };
  }

  template <class T>
  std::shared_ptr<T> Load(std::string_view path) {
    const Key key{std::type_index(typeid(T)), std::string(path)};
    if (auto it = cache_.find(key); it != cache_.end()) return std::static_pointer_cast<T>(it->second);
    auto loader = loaders_.find(key.type);
    if (loader == loaders_.end()) {
      Log::Error("No loader for resource '" + key.path + "'");
      return nullptr;
    }
    std::shared_ptr<void> loaded = loader->second(key.path);
    if (!loaded) {
      Log::Error("Resource '" + key.path + "' could not be loaded");
      return nullptr;
    }
    cache_.emplace(key, loaded);
    return std::static_pointer_cast<T>(loaded);
  }

  void Clear() { cache_.clear(); }
  std::size_t Size() const { return cache_.size(); }

 private:
  struct Key {
    std::type_index type;
    std::string path;
    bool operator<(const Key& other) const { return type != other.type ? type < other.type : path < other.path; }
  };
  std::map<Key, std::shared_ptr<void>> cache_;
  std::map<std::type_index, std::function<std::shared_ptr<void>(const std::string&)>> loaders_;
};

}  // namespace engine
