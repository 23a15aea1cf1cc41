#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "platform/toast/Toast.h"
#include "platform/toast/ToastStack.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace platform {

// Draws toasts: each message on a dark band near the bottom of the screen, the newest
// lowest, older ones stacked above it, fading out at the end of its time. Runs on real time,
// so toasts come and go while the game is frozen. Messages are shown literally. While it is
// alive it is the toast's view.
class ToastView : public engine::Component, public IToastView {
 public:
  static constexpr int SORTING_ORDER = 1000;  // over every other canvas
  static constexpr float BOTTOM = 260.0f;     // canvas units from the bottom edge
  static constexpr float FADE_SECONDS = 0.3f;

  // A persistent canvas with the view on it.
  static ToastView* Create(engine::Engine& engine);

  void Show(const std::string& message, float seconds) override;
  const ToastStack& Stack() const { return stack_; }

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void Layout();

  ToastStack stack_;
  std::vector<engine::Ref<engine::GameObject>> bands_;
};

}  // namespace platform
