#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Vector.h"
#include "engine/core/EngineModule.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas;
class Engine;
class GameObject;
class TextInputPlatform;

// The user interface of one engine: lays out its canvases, sends pointer events to the
// elements under the fingers, keeps the selected element, and draws the screen-space
// canvases over the world. It runs at the start of each frame, after input (so handlers run
// before any FixedUpdate or Update of the frame), and again in the render phase (when the
// last frame was drawn and no finger is down, its layout stands). Anything that needs
// positions between those (raycasts, scroll views, editors) lays out first.
//
// Pointer events, per finger (the mouse is the first finger): down on the topmost element
// under it (the first object upwards with a handler takes it); moving past
// `dragThreshold` pixels begins a drag on the object that handles drags, and every move
// then drags it; on release: up, then a click when the release is over the object that
// took the press, then the end of the drag; a canceled touch gets no click. A press on
// something that cannot be selected clears the selection.
class UISystem : public EngineModule, public RenderPass {
 public:
  static constexpr int RENDER_ORDER = 100;  // over the world

  explicit UISystem(Engine& engine);
  ~UISystem() override;

  // The engine's system, made on first use.
  static UISystem& Of(Engine& engine);
  static UISystem* Find(const Engine& engine);

  float dragThreshold = 10.0f;  // screen pixels

  void Register(Canvas* canvas);
  void Unregister(Canvas* canvas);

  // Lays out every canvas now.
  void UpdateLayout();
  // The elements under a screen point, topmost first (only those that take hits).
  std::vector<GameObject*> RaycastAll(Vec2 screenPoint);

  GameObject* CurrentSelected() const { return selected_.Get(); }
  void SetSelectedGameObject(GameObject* object);

  // Where the platform's text entry comes from (not owned; null: none, as headless).
  void SetTextInputPlatform(TextInputPlatform* platform) { textInput_ = platform; }
  TextInputPlatform* TextInput() const { return textInput_; }
  // Text the input method is composing (shown by the focused input field, not yet typed).
  void SetComposition(std::string text) { composition_ = std::move(text); }
  const std::string& Composition() const { return composition_; }

  // An element's local space to screen pixels, from the last layout; nullopt when it was
  // not laid out (inactive, or not under a canvas).
  std::optional<Affine2D> LocalToScreen(const GameObject& object) const;
  std::optional<Vec2> ScreenToLocal(const GameObject& object, Vec2 screenPoint) const;
  // Screen pixels per canvas unit of the canvas the object is on (1 when not laid out).
  float PixelScale(const GameObject& object) const;
  // The outermost canvas the object is under, or null.
  static Canvas* RootCanvasOf(const GameObject& object);

  void BeginFrame() override;
  void Draw(Renderer& renderer) override;
  void DrawWorldCanvas(Canvas& canvas, Renderer& renderer, const Affine2D& worldToScreen);

 private:
  struct Node {
    GameObject* object;
    Ref<GameObject> alive;  // tells a freed object from a new one at the same address
    Affine2D toScreen;
    UIRect rect;
    float alpha;
    bool blocksRaycasts;
    std::optional<ScreenRect> clip;
    float pixelScale;
  };
  struct LaidOut {
    Canvas* canvas;
    std::vector<Node> nodes;
  };
  struct Pointer {
    std::unique_ptr<PointerEventData> data;
    std::int64_t lastFrame = 0;
  };

  std::vector<Canvas*> RootCanvases(bool worldSpace) const;
  void LayOutCanvas(Canvas& canvas, const Affine2D& rootToScreen, float pixelScale, std::vector<Node>& out);
  void Visit(GameObject& object, const Affine2D& parentToScreen, const UIRect& parentRect, float alpha, bool blocks,
             std::optional<ScreenRect> clip, float pixelScale, bool isRoot, std::vector<Node>& out);
  void DrawNodes(const std::vector<Node>& nodes, Renderer& renderer);
  std::optional<Affine2D> WorldCanvasToScreen(const Canvas& canvas) const;

  void ProcessPointers();
  void Press(PointerEventData& data);
  void Move(PointerEventData& data);
  // A canceled pointer (the focus went, the touch was taken away) ends without a click.
  void Release(PointerEventData& data, bool canceled);

  Engine& engine_;
  std::vector<Canvas*> canvases_;
  std::vector<LaidOut> laidOut_;
  std::map<const GameObject*, std::size_t> nodeIndex_;  // into `flatNodes_`
  std::vector<Node> flatNodes_;
  std::map<int, Pointer> pointers_;
  Ref<GameObject> selected_;
  bool selecting_ = false;
  TextInputPlatform* textInput_ = nullptr;
  bool laidOutByDrawing_ = false;
  std::string composition_;
};

// The nearest object, from `object` upwards, with an active component of kind H.
template <class H>
GameObject* FindEventHandler(GameObject* object) {
  for (Transform* at = object != nullptr ? &object->transform() : nullptr; at != nullptr; at = at->Parent()) {
    GameObject& candidate = at->gameObject();
    if (candidate.IsDestroying()) continue;
    for (const auto& component : candidate.Components()) {
      if (component->IsActiveAndEnabled() && dynamic_cast<H*>(component.get()) != nullptr) return &candidate;
    }
  }
  return nullptr;
}

// Calls `call` on every active component of kind H of `object` itself; false when it has none.
template <class H, class F>
bool ExecuteOn(GameObject* object, F call) {
  if (object == nullptr || object->IsDestroying()) return false;
  std::vector<H*> targets;
  for (const auto& component : object->Components()) {
    if (!component->IsActiveAndEnabled()) continue;
    if (auto* typed = dynamic_cast<H*>(component.get())) targets.push_back(typed);
  }
  for (H* target : targets) call(*target);
  return !targets.empty();
}

// The same on the handler found from `object` upwards; returns that handler's object, or
// null when there is none.
template <class H, class F>
GameObject* ExecuteEvent(GameObject* object, F call) {
  GameObject* handler = FindEventHandler<H>(object);
  if (handler != nullptr) ExecuteOn<H>(handler, call);
  return handler;
}

}  // namespace engine
