#pragma once

#include "engine/base/Vector.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ComponentRegistry;
class GameObject;
class RectTransform;
}  // namespace engine

namespace game {

// The online-play button and the pair it pops up (normal rooms, ranked). The pair opens only
// for a signed-in player who has cleared story stage 3 and holds no negative silver; it
// closes again on the button or on a press anywhere outside the component's own rectangle
// (which spans the button and the pair).
class FloatButtons : public engine::Component {
 public:
  static constexpr int REQUIRED_STAGE = 3;     // stages cleared before online play opens
  static constexpr float POP_SECONDS = 0.12f;  // the pair grows to its size in this time (unscaled)

  engine::Ref<engine::GameObject> pair;  // the two buttons; active while shown
  bool isShown = false;

  void ShowOrHide();
  void OnNormalClicked();
  void OnRankClicked();

  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  static void Register(engine::ComponentRegistry& registry);

 private:
  void Show();
  void Hide();
  bool Outside(engine::Vec2 screenPoint) const;

  float popped_ = 1.0f;  // 0 to 1: how far the pair has grown
};

}  // namespace game
