/*
 * Lays out the canvases, draws them and turns finger input into events on their objects.
 * UpdateLayout walks the tree of each root canvas with Visit and records one Node per visited
 * object, parents before children. Drawing reads the nodes forwards and RaycastAll reads them
 * backwards, so what is drawn last is hit first. BeginFrame feeds the touches through Press, Move
 * and Release; Draw makes a fresh layout that the next BeginFrame can reuse. Coordinate lookups
 * such as LocalToScreen answer from the latest UpdateLayout.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/render/CameraView.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {
namespace {

// Gives the upright box around the transformed rect. It takes all four corners because under
// rotation any of them can be the outermost: a 10 by 10 square turned by 45 degrees gives a box
// about 14.1 wide.
ScreenRect ScreenBounds(const Affine2D& toScreen, const UIRect& rect) {
  const Vec2 corners[4] = {toScreen.Apply(rect.Min()), toScreen.Apply({rect.x + rect.width, rect.y}),
                           toScreen.Apply(rect.Max()), toScreen.Apply({rect.x, rect.y + rect.height})};
  Vec2 low = corners[0], high = corners[0];
  for (const Vec2& c : corners) {
    low = {std::min(low.x, c.x), std::min(low.y, c.y)};
    high = {std::max(high.x, c.x), std::max(high.y, c.y)};
  }
  return {low.x, low.y, high.x - low.x, high.y - low.y};
}

ScreenRect Intersect(const ScreenRect& a, const ScreenRect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  // Rects that do not meet give size 0, not a negative one: the x ranges 0 to 10 and 20 to 30 give
  // x0 = 20, x1 = 10 and a width of 0.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool Inside(const ScreenRect& r, Vec2 p) { return p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h; }

}  // namespace

UISystem::UISystem(Engine& engine) : engine_(engine) { engine.OwnedModule<RenderModule>().AddPass(this, RENDER_ORDER); }

// The render module may be gone already (the engine frees its modules together), so this
// does not reach for it.
UISystem::~UISystem() = default;

UISystem& UISystem::Of(Engine& engine) { return engine.OwnedModule<UISystem>(); }

UISystem* UISystem::Find(const Engine& engine) { return engine.FindOwnedModule<UISystem>(); }

void UISystem::Register(Canvas* canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) canvases_.push_back(canvas);
}

void UISystem::Unregister(Canvas* canvas) {
  std::erase(canvases_, canvas);
  // Draw and RaycastAll follow the canvas pointer of each entry, so it has to go with the canvas.
  // The copies in flatNodes_ stay and are guarded by their `alive` reference.
  std::erase_if(laidOut_, [canvas](const LaidOut& entry) { return entry.canvas == canvas; });
}

Canvas* UISystem::RootCanvasOf(const GameObject& object) {
  Canvas* root = nullptr;
  for (const Transform* at = &object.transform(); at != nullptr; at = at->Parent()) {
    // Goes on up to the top, so the outermost enabled canvas wins over nearer ones.
    if (auto* canvas = at->gameObject().GetComponent<Canvas>(); canvas != nullptr && canvas->Enabled()) root = canvas;
  }
  return root;
}

std::vector<Canvas*> UISystem::RootCanvases(bool worldSpace) const {
  std::vector<Canvas*> roots;
  for (Canvas* canvas : canvases_) {
    if (!canvas->IsActiveAndEnabled() || canvas->gameObject().IsDestroying() || !canvas->IsRootCanvas()) continue;
    if ((canvas->renderMode == CanvasRenderMode::WorldSpace) != worldSpace) continue;
    roots.push_back(canvas);
  }
  // Sorted back to front, which is the drawing order: the lower sortingOrder first, and among
  // equals the canvas enabled earlier.
  std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->EnableOrder() < b->EnableOrder();
  });
  return roots;
}

// Empty when there is no main camera or when it belongs to another engine; UpdateLayout then
// leaves the canvas out. The product applies its right side first: canvas to world, then world to
// screen.
std::optional<Affine2D> UISystem::WorldCanvasToScreen(const Canvas& canvas) const {
  const Camera* camera = Camera::Main();
  if (camera == nullptr || &camera->GetEngine() != &engine_) return std::nullopt;
  return WorldToScreen(*camera, Screen::Width(), Screen::Height()) * canvas.transform().LocalToWorld();
}

void UISystem::UpdateLayout() {
  laidOut_.clear();
  flatNodes_.clear();
  nodeIndex_.clear();
  const float width = static_cast<float>(Screen::Width());
  const float height = static_cast<float>(Screen::Height());
  for (Canvas* canvas : RootCanvases(false)) {
    const float scale = canvas->ScaleFactor();
    // Puts the canvas origin at the middle of the screen: at scale 2 on 1920 by 1080, canvas point
    // (100, 0) lands on pixel (1160, 540).
    const Affine2D root{scale, 0.0f, 0.0f, scale, 0.5f * width, 0.5f * height};
    laidOut_.push_back({canvas, {}});
    LayOutCanvas(*canvas, root, scale, laidOut_.back().nodes);
  }
  for (Canvas* canvas : RootCanvases(true)) {
    const std::optional<Affine2D> root = WorldCanvasToScreen(*canvas);
    if (!root) continue;
    laidOut_.push_back({canvas, {}});
    // The root of the determinant is the mean scale of the matrix: a uniform scale of 3 has
    // determinant 9 and gives 3. The absolute value keeps mirrored canvases valid.
    LayOutCanvas(*canvas, *root, std::sqrt(std::fabs(root->Determinant())), laidOut_.back().nodes);
  }
  // Copies the nodes of all canvases into one list, so that an object can be looked up by index
  // without knowing its canvas.
  for (const LaidOut& entry : laidOut_) {
    for (const Node& node : entry.nodes) {
      nodeIndex_[node.object] = flatNodes_.size();
      flatNodes_.push_back(node);
    }
  }
}

void UISystem::LayOutCanvas(Canvas& canvas, const Affine2D& rootToScreen, float pixelScale, std::vector<Node>& out) {
  auto* rect = canvas.GetComponent<RectTransform>();
  if (rect == nullptr) return;
  UIRect own;
  if (canvas.renderMode == CanvasRenderMode::ScreenSpace) {
    // The screen size in canvas units: 1920 pixels at scale 2 are 960 units. A screen canvas has
    // its rect overwritten on each layout, while a world canvas keeps its own size.
    const Vec2 size{static_cast<float>(Screen::Width()) / pixelScale,
                    static_cast<float>(Screen::Height()) / pixelScale};
    rect->pivot = {0.5f, 0.5f};
    rect->Place({0.5f, 0.5f}, {}, size);
  } else {
    rect->Place(rect->anchorMin, rect->anchoredPosition, rect->sizeDelta);
  }
  own = rect->Rect();
  // The root starts fully opaque, blocking raycasts and unclipped. Its rect and matrix are passed
  // in finished, and isRoot keeps Visit from applying them again.
  Visit(canvas.gameObject(), rootToScreen, own, 1.0f, true, std::nullopt, pixelScale, true, out);
}

// Handles one object and then its children, in one pass from the top down: an object's rect has to
// be final before its children are laid out in it. Alpha, blocking and clip are passed by value,
// so a change made here reaches the subtree but not the siblings.
void UISystem::Visit(GameObject& object, const Affine2D& parentToScreen, const UIRect& parentRect, float alpha,
                     bool blocks, std::optional<ScreenRect> clip, float pixelScale, bool isRoot,
                     std::vector<Node>& out) {
  const LayoutContext context{pixelScale};
  Affine2D toScreen = parentToScreen;
  UIRect rect = parentRect;
  if (!isRoot) {
    // An object without a RectTransform gets an empty rect, but its matrix still counts and its
    // children are still visited.
    rect = {};
    if (auto* own = object.GetComponent<RectTransform>()) {
      own->LayOut(parentRect);
      if (auto* fitter = object.GetComponent<ContentSizeFitter>();
          fitter != nullptr && fitter->Enabled() && (fitter->horizontalFit != 0 || fitter->verticalFit != 0)) {
        // Width first: the preferred height of wrapped text depends on it.
        if (fitter->horizontalFit != 0) {
          own->SetSizeWithCurrentAnchors(0, PreferredSize(object, context).x);
          // Laid out again so that the new width is in force before the height is measured.
          own->LayOut(parentRect);
        }
        if (fitter->verticalFit != 0) {
          own->SetSizeWithCurrentAnchors(1, PreferredSize(object, context).y);
          own->LayOut(parentRect);
        }
      }
      rect = own->Rect();
    }
    toScreen = parentToScreen * object.transform().LocalMatrix();
  }
  if (const auto* group = object.GetComponent<CanvasGroup>(); group != nullptr && group->Enabled()) {
    // Alpha multiplies down the tree: a group of 0.5 inside a group of 0.5 gives 0.25, or 0.5 when
    // the inner one ignores its parents.
    alpha = (group->ignoreParentGroups ? 1.0f : alpha) * group->alpha;
    blocks = (group->ignoreParentGroups || blocks) && group->blocksRaycasts;
  }
  if (const auto* mask = object.GetComponent<RectMask>(); mask != nullptr && mask->Enabled()) {
    // Done before the node is stored, so the mask clips the object's own graphics as well as its
    // children. Nested masks narrow the clip to the part they share.
    const ScreenRect bounds = ScreenBounds(toScreen, rect);
    clip = clip ? Intersect(*clip, bounds) : bounds;
  }
  // The raw pointer serves as identity and lookup key; the Ref beside it tells whether the object
  // still exists when the node is used later.
  out.push_back({&object, Ref<GameObject>(&object), toScreen, rect, alpha, blocks, clip, pixelScale});
  if (auto* group = object.GetComponent<LayoutGroup>(); group != nullptr && group->Enabled()) {
    // Has to come before the children are visited, since each child's own layout below then works
    // from the place it was given here.
    group->Arrange(rect, context);
  }
  const std::vector<Transform*> children = object.transform().Children();
  for (Transform* child : children) {
    GameObject& next = child->gameObject();
    // Leaves out the whole subtree of an inactive or dying child, so it is neither drawn nor hit.
    if (!next.ActiveSelf() || next.IsDestroying()) continue;
    Visit(next, toScreen, rect, alpha, blocks, clip, pixelScale, false, out);
  }
}

void UISystem::DrawNodes(const std::vector<Node>& nodes, Renderer& renderer) {
  for (const Node& node : nodes) {
    // Drawing one graphic may destroy a later object, so each node is checked again here. Nodes
    // with alpha 0 are skipped for drawing only; RaycastAll does not look at alpha.
    if (node.alpha <= 0.0f || node.alive.Get() != node.object) continue;
    for (Graphic* graphic : node.object->GetComponents<Graphic>()) {
      if (!graphic->IsActiveAndEnabled()) continue;
      if (node.clip) renderer.PushClip(*node.clip);
      UIDrawContext context{renderer, node.toScreen, node.rect, node.alpha, node.pixelScale};
      graphic->DrawGraphic(context);
      if (node.clip) renderer.PopClip();
    }
  }
}

void UISystem::Draw(Renderer& renderer) {
  UpdateLayout();
  // Lets the next BeginFrame skip its own layout when there are no fingers.
  laidOutByDrawing_ = true;
  for (const LaidOut& entry : laidOut_) {
    // World canvases are laid out here too, for the raycasts, but drawn through DrawWorldCanvas.
    if (entry.canvas->renderMode == CanvasRenderMode::ScreenSpace) DrawNodes(entry.nodes, renderer);
  }
}

void UISystem::DrawWorldCanvas(Canvas& canvas, Renderer& renderer, const Affine2D& worldToScreen) {
  if (!canvas.IsRootCanvas()) return;
  const Affine2D root = worldToScreen * canvas.transform().DrawnLocalToWorld();
  // A list of its own leaves laidOut_ and the lookup index untouched, as the matrix passed in may
  // differ from the main camera's.
  std::vector<Node> nodes;
  LayOutCanvas(canvas, root, std::sqrt(std::fabs(root.Determinant())), nodes);
  DrawNodes(nodes, renderer);
}

// Returns the hit objects from the topmost down. It redoes the layout first, so changes made by
// earlier event handlers count and node pointers taken before the call are no longer valid.
std::vector<GameObject*> UISystem::RaycastAll(Vec2 screenPoint) {
  UpdateLayout();
  std::vector<GameObject*> hits;
  // Screen canvases lie over world canvases; within each group the last drawn is on top.
  std::vector<const LaidOut*> order;
  for (auto it = laidOut_.rbegin(); it != laidOut_.rend(); ++it) {
    if (it->canvas->renderMode == CanvasRenderMode::ScreenSpace) order.push_back(&*it);
  }
  for (auto it = laidOut_.rbegin(); it != laidOut_.rend(); ++it) {
    if (it->canvas->renderMode == CanvasRenderMode::WorldSpace) order.push_back(&*it);
  }
  for (const LaidOut* entry : order) {
    // Backwards, children come before their parent and later siblings before earlier ones.
    for (auto node = entry->nodes.rbegin(); node != entry->nodes.rend(); ++node) {
      if (!node->blocksRaycasts || (node->clip && !Inside(*node->clip, screenPoint))) continue;
      // A transform squashed to nothing, such as a scale of 0, has no inverse and covers no area
      // to hit.
      if (std::fabs(node->toScreen.Determinant()) < 1e-12f) continue;
      const Vec2 local = node->toScreen.Inverse().Apply(screenPoint);
      for (Graphic* graphic : node->object->GetComponents<Graphic>()) {
        if (graphic->IsActiveAndEnabled() && graphic->raycastTarget && graphic->HitTest(local, node->rect)) {
          hits.push_back(node->object);
          // One hit is enough: an object with several graphics is listed once.
          break;
        }
      }
    }
  }
  return hits;
}

std::optional<Affine2D> UISystem::LocalToScreen(const GameObject& object) const {
  auto it = nodeIndex_.find(&object);
  // The address alone is not proof, as a new object may reuse that of a destroyed one; the Ref
  // must still lead to this object.
  if (it == nodeIndex_.end() || flatNodes_[it->second].alive.Get() != &object) return std::nullopt;
  return flatNodes_[it->second].toScreen;
}

std::optional<Vec2> UISystem::ScreenToLocal(const GameObject& object, Vec2 screenPoint) const {
  const std::optional<Affine2D> toScreen = LocalToScreen(object);
  if (!toScreen || std::fabs(toScreen->Determinant()) < 1e-12f) return std::nullopt;
  return toScreen->Inverse().Apply(screenPoint);
}

float UISystem::PixelScale(const GameObject& object) const {
  auto it = nodeIndex_.find(&object);
  // Objects outside the latest layout count as unscaled.
  if (it == nodeIndex_.end() || flatNodes_[it->second].alive.Get() != &object) return 1.0f;
  return flatNodes_[it->second].pixelScale;
}

void UISystem::SetSelectedGameObject(GameObject* object) {
  // Handlers called below may ask for another selection; such nested calls are refused, so each
  // change finishes its deselect and select pair.
  if (selecting_) {
    Log::Error("UI: the selection was changed while it was being changed; ignored");
    return;
  }
  if (object == selected_.Get()) return;
  selecting_ = true;
  GameObject* previous = selected_.Get();
  // Stored before the events, so CurrentSelected already gives the new object while the old one
  // handles OnDeselect.
  selected_ = object;
  ExecuteOn<IDeselectHandler>(previous, [](IDeselectHandler& handler) { handler.OnDeselect(); });
  ExecuteOn<ISelectHandler>(object, [](ISelectHandler& handler) { handler.OnSelect(); });
  selecting_ = false;
}

void UISystem::BeginFrame() {
  // The last frame's drawing laid everything out already; without fingers there is nothing
  // to send, so the layout is only redone when headless or when pointers need it.
  const bool fingers = engine_.Input().TouchCount() > 0 || !pointers_.empty();
  if (fingers || !laidOutByDrawing_) UpdateLayout();
  // Used up by this frame: if no drawing follows, the next BeginFrame lays out by itself.
  laidOutByDrawing_ = false;
  if (fingers) ProcessPointers();
}

// Follows each finger by its id from Press through Move to Release. The entry in pointers_ lives
// as long as the finger, so the press and drag targets chosen at the start carry over between
// frames.
void UISystem::ProcessPointers() {
  const InputState& input = engine_.Input();
  const std::int64_t frame = engine_.GetClock().frameCount;
  const std::vector<Touch> touches = input.Touches();
  for (const Touch& touch : touches) {
    auto [it, isNew] = pointers_.try_emplace(touch.fingerId);
    Pointer& pointer = it->second;
    if (isNew) {
      pointer.data = std::make_unique<PointerEventData>(*this);
      pointer.data->pointerId = touch.fingerId;
      pointer.data->position = touch.position;
      Press(*pointer.data);
    } else {
      pointer.data->delta = touch.position - pointer.data->position;
      pointer.data->position = touch.position;
    }
    // Marks the finger as seen; the sweep at the end releases those without this frame's number.
    pointer.lastFrame = frame;
    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
      // A finger that first appears already ended gets Press above and Release here in the same
      // frame, so a very short tap can still click.
      Release(*pointer.data, touch.phase == TouchPhase::Canceled);
      pointers_.erase(touch.fingerId);
    } else if (!isNew) {
      Move(*pointer.data);
    }
  }
  // A finger that vanished without an end (the input was reset) is released where it was.
  for (auto it = pointers_.begin(); it != pointers_.end();) {
    if (it->second.lastFrame == frame) {
      ++it;
      continue;
    }
    // Released as canceled, so the pressed object gets its pointer-up but no click.
    Release(*it->second.data, true);
    it = pointers_.erase(it);
  }
}

void UISystem::Press(PointerEventData& data) {
  data.delta = {};
  data.pressPosition = data.position;
  data.eligibleForClick = true;
  data.dragging = false;
  const std::vector<GameObject*> hits = RaycastAll(data.position);
  GameObject* hit = hits.empty() ? nullptr : hits.front();
  data.pointerCurrentRaycast = hit;
  // A press outside the selected object clears the selection. This runs before OnPointerDown, so a
  // handler that selects its own object there is not undone.
  if (FindEventHandler<ISelectHandler>(hit) != CurrentSelected()) SetSelectedGameObject(nullptr);
  GameObject* pressed =
      ExecuteEvent<IPointerDownHandler>(hit, [&](IPointerDownHandler& handler) { handler.OnPointerDown(data); });
  // An object that handles clicks but not presses still becomes pointerPress, which Release needs
  // for the click.
  if (pressed == nullptr) pressed = FindEventHandler<IPointerClickHandler>(hit);
  data.pointerPress = pressed;
  data.rawPointerPress = hit;
  // The drag target is fixed at the press and stays the same when the finger leaves it.
  data.pointerDrag = FindEventHandler<IDragHandler>(hit);
}

void UISystem::Move(PointerEventData& data) {
  GameObject* drag = data.pointerDrag.Get();
  if (drag == nullptr) return;
  if (!data.dragging) {
    // Measured from the press, not from the last frame. With a threshold of 10, a move of (6, 8)
    // has length 10 and starts the drag; once started, coming back closer does not end it.
    if ((data.position - data.pressPosition).Length() < dragThreshold) return;
    ExecuteOn<IBeginDragHandler>(drag, [&](IBeginDragHandler& handler) { handler.OnBeginDrag(data); });
    data.dragging = true;
  }
  // A finger held still sends no drag events.
  if (data.delta == Vec2{}) return;
  // A drag that another object takes ends the press of the one under the finger.
  if (data.pointerPress.Get() != drag) {
    ExecuteOn<IPointerUpHandler>(data.pointerPress.Get(),
                                 [&](IPointerUpHandler& handler) { handler.OnPointerUp(data); });
    // Without a pointerPress, Release sends neither a second pointer-up nor a click. An object
    // that takes both press and drag skips this block and can still be clicked after dragging.
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
  }
  ExecuteOn<IDragHandler>(drag, [&](IDragHandler& handler) { handler.OnDrag(data); });
}

// Sends pointer-up, then the click, then the end of the drag. A canceled pointer still gets the
// first and the last, so handlers can finish what they began.
void UISystem::Release(PointerEventData& data, bool canceled) {
  const std::vector<GameObject*> hits = RaycastAll(data.position);
  GameObject* hit = hits.empty() ? nullptr : hits.front();
  data.pointerCurrentRaycast = hit;
  GameObject* pressed = data.pointerPress.Get();
  ExecuteOn<IPointerUpHandler>(pressed, [&](IPointerUpHandler& handler) { handler.OnPointerUp(data); });
  // The object under the finger is looked up anew, so sliding off a button before lifting gives no
  // click, and sliding back onto it does.
  if (!canceled && pressed != nullptr && data.eligibleForClick &&
      FindEventHandler<IPointerClickHandler>(hit) == pressed) {
    ExecuteOn<IPointerClickHandler>(pressed, [&](IPointerClickHandler& handler) { handler.OnPointerClick(data); });
  }
  if (data.dragging) {
    ExecuteOn<IEndDragHandler>(data.pointerDrag.Get(), [&](IEndDragHandler& handler) { handler.OnEndDrag(data); });
  }
  // Cleared after the events, so the handlers above can still read what was pressed and dragged.
  data.pointerPress = nullptr;
  data.rawPointerPress = nullptr;
  data.pointerDrag = nullptr;
  data.dragging = false;
  data.eligibleForClick = false;
}

GameObject* PointerEventData::selectedObject() const { return system_.CurrentSelected(); }

void PointerEventData::SetSelectedObject(GameObject* object) { system_.SetSelectedGameObject(object); }

}  // namespace engine
