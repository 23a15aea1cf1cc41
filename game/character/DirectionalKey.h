#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ComponentRegistry;
}

namespace game {

class GameButton;
class KeySettingWindow;

// The left and right keys (children "LeftButton" and "RightButton" when not set). At each
// fixed step `Horizontal` becomes -1 while the left key is held, else 1 while the right one
// is, else 0: left wins when both are held.
class DirectionalKey : public engine::Component {
 public:
  std::array<engine::Ref<GameButton>, 2> btns;  // 0 left, 1 right
  float Horizontal = 0.0f;

  // Makes the pair a square of `size` canvas units.
  void SetSize(float size);
  void ClearPressed();
  void SetKeySettingWindow(KeySettingWindow* window);

  void Awake() override;
  void FixedUpdate() override;

  static void Register(engine::ComponentRegistry& registry);
};

}  // namespace game
