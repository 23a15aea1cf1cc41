#pragma once

#include <array>
#include <cmath>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class ComponentRegistry;
class RectTransform;
class Slider;
class Toggle;
}  // namespace engine

namespace game {

class GameController;

// The in-game editor of the controls' layout. While it is shown the controls give no input
// and send their touches here: dragging a control moves it (inside the canvas), tapping it
// steps through its sizes, the toggle switches between joystick and keys, the slider sets
// the controls' opacity, and Reset puts everything back. Each change is stored at once and
// applied to the live controls.
class KeySettingWindow : public engine::Component {
 public:
  static constexpr std::array<float, 5> direcSizes{430.0f, 530.0f, 630.0f, 730.0f, 830.0f};
  static constexpr std::array<float, 5> playSizes{200.0f, 250.0f, 300.0f, 350.0f, 400.0f};
  static constexpr std::array<float, 5> chatSizes{70.0f, 100.0f, 130.0f, 160.0f, 190.0f};
  static constexpr float DEFAULT_ALPHA = 0.8f;
  // Drag limits, in fractions of the canvas size from the controls' origin.
  static constexpr float MIN_X = -0.5f, MAX_X = 0.5f, MIN_Y = -0.14f, MAX_Y = 0.86f;

  engine::Ref<engine::RectTransform> canvasRect;
  engine::Ref<engine::Toggle> joyStick;
  engine::Ref<engine::Slider> slider;
  engine::Ref<GameController> gameController;

  float canvasWidth = 0.0f, canvasHeight = 0.0f;  // canvas units
  float xScale = 1.0f, yScale = 1.0f;             // canvas units per screen pixel

  void Show();
  void Hide();
  bool IsShown() const;
  bool IsDragging() const { return dragging_; }

  void OnPointerClick(engine::PointerEventData& eventData);
  void OnDrag(engine::PointerEventData& eventData);
  void OnEndDrag(engine::PointerEventData& eventData);
  void OnSliderChanged();
  void Reset();

  // The next size after `current` in `sizes` (after the last comes the first; a size not in
  // the list gives the first).
  template <std::size_t N>
  static float NextSize(const std::array<float, N>& sizes, float current);

  void OnEnable() override;
  void OnDestroy() override;

  static void Register(engine::ComponentRegistry& registry);

 private:
  // The control a touch on `selected` moves (the keys move as their group); null for others.
  engine::GameObject* Moved(engine::GameObject& selected) const;
  void ApplyOpacity(float alpha);
  void OnModeChanged(bool joystickOn);

  bool dragging_ = false;
  int toggleListener_ = 0;
  int sliderListener_ = 0;
  engine::Ref<engine::Toggle> listenedToggle_;
  engine::Ref<engine::Slider> listenedSlider_;
};

template <std::size_t N>
float KeySettingWindow::NextSize(const std::array<float, N>& sizes, float current) {
  for (std::size_t i = 0; i < N; ++i) {
    if (std::abs(sizes[i] - current) < 1e-3f) return sizes[(i + 1) % N];
  }
  return sizes[0];
}

}  // namespace game
