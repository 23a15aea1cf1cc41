#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <string_view>

namespace engine {

// Named float properties a renderer reads when it draws. One property is understood by every
// renderer: "_DissolveAmount", 0 (fully shown) to 1 (fully dissolved), which fades the
// drawing out; it stands for a dissolve shader.
class Material {
 public:
  static constexpr std::string_view DISSOLVE_AMOUNT = "_DissolveAmount";

  void SetFloat(std::string_view name, float value) { floats_[std::string(name)] = value; }
  float GetFloat(std::string_view name, float fallback = 0.0f) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? fallback : it->second;
  }
  bool HasFloat(std::string_view name) const { return floats_.find(name) != floats_.end(); }

  // What the properties do to the drawing's opacity (1 leaves it as it is).
  float AlphaScale() const { return 1.0f - std::clamp(GetFloat(DISSOLVE_AMOUNT), 0.0f, 1.0f); }

 private:
  std::map<std::string, float, std::less<>> floats_;
};

}  // namespace engine
