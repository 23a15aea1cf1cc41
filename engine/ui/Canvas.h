#pragma once

#include "engine/base/Vector.h"
#include "engine/render/Renderable.h"

namespace engine {

class ComponentRegistry;

enum class CanvasRenderMode { ScreenSpace = 0, WorldSpace = 1 };

// The root of a user interface. A screen-space canvas covers the screen and is drawn over
// the world; its units are those of the reference resolution (1440 x 2960), scaled to the
// screen by width, by height or between them (`matchWidthOrHeight` 0 to 1, as a
// logarithmic blend). A world-space canvas is a rectangle of its own size in the world
// (its transform's scale turns canvas units into world units), drawn among the sprites by
// its sorting order. Canvases nested in another canvas are part of that one.
class Canvas : public Renderable {
 public:
  static constexpr Vec2 REFERENCE_RESOLUTION{1440.0f, 2960.0f};

  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpace;
  Vec2 referenceResolution = REFERENCE_RESOLUTION;
  float matchWidthOrHeight = 0.0f;

  // Screen pixels per canvas unit (screen space); 1 in world space.
  float ScaleFactor() const;
  // True when no canvas encloses this one.
  bool IsRootCanvas() const;

  // Lays out every canvas now (as after a change that must be measured at once).
  static void ForceUpdateCanvases();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Draw(Renderer& renderer, const Affine2D& worldToScreen) override;

  static void Register(ComponentRegistry& registry);
};

// Multiplies the opacity of everything under it and can make it ignore the pointer or
// refuse interaction. Nested groups combine unless one ignores its parents.
class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  static void Register(ComponentRegistry& registry);
};

// Clips what lies under it (drawing and pointer hits) to its own rectangle.
class RectMask : public Component {
 public:
  static void Register(ComponentRegistry& registry);
};

}  // namespace engine
