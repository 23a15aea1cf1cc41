#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Renderer;

// Something drawn in the world by the main camera. Drawn in order of `sortingOrder`, then
// from far to near (larger z first), then in the order they were enabled. Subclasses that
// override OnEnable or OnDisable call these versions too.
class Renderable : public Component {
 public:
  int sortingOrder = 0;

  // `worldToScreen` maps world points to screen pixels (origin bottom-left) from the camera's
  // drawn placement; a renderable places itself by its transform's drawn placement
  // (Transform::DrawnLocalToWorld) to match.
  virtual void Draw(Renderer& renderer, const Affine2D& worldToScreen) = 0;

  void OnEnable() override;
  void OnDisable() override;

  std::uint64_t EnableOrder() const { return enableOrder_; }

 private:
  std::uint64_t enableOrder_ = 0;
};

}  // namespace engine
