/*
 * Moves a content rectangle behind a viewport and reports where it stands. The work is done in the
 * viewport's own space: drags are converted from screen pixels, requested positions become an
 * offset, and both end in MoveContent, which clamps the offset, changes anchoredPosition and
 * raises onValueChanged. Measure updates the layout before it reads rectangles; when it fails,
 * nothing moves.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/ui/UISystem.h"

namespace engine {
namespace {

// How far the content may move along one axis from where it is: [low, high] such that the
// content still covers the view (or, when smaller, keeps its start at the view's start).
// `startAtHigh` puts the start at the top (vertical) rather than the left.
std::pair<float, float> Limits(float viewMin, float viewMax, float contentMin, float contentMax, bool startAtHigh) {
  const float viewSize = viewMax - viewMin;
  const float contentSize = contentMax - contentMin;
  // Content that fits has one allowed place, so both limits are equal and a move can only bring it
  // back there.
  if (contentSize <= viewSize) {
    const float fixed = startAtHigh ? viewMax - contentMax : viewMin - contentMin;
    return {fixed, fixed};
  }
  // For a view from 0 to 100 and content from -50 to 150 this gives [-50, 50]: 50 leftwards until
  // the right edges meet, 50 rightwards until the left edges do.
  return {viewMax - contentMax, viewMin - contentMin};
}

float Normalized(float viewMin, float viewSize, float contentMin, float contentSize) {
  if (contentSize <= viewSize) return 0.0f;
  return std::clamp((viewMin - contentMin) / (contentSize - viewSize), 0.0f, 1.0f);
}

}  // namespace

RectTransform* ScrollRect::Viewport() {
  if (RectTransform* own = viewport.Get()) return own;
  return GetComponent<RectTransform>();
}

bool ScrollRect::Measure(Bounds& bounds) {
  RectTransform* view = Viewport();
  RectTransform* moving = content.Get();
  if (view == nullptr || moving == nullptr) return false;
  UISystem& system = UISystem::Of(GetEngine());
  system.UpdateLayout();
  const std::optional<Affine2D> viewToScreen = system.LocalToScreen(view->gameObject());
  const std::optional<Affine2D> contentToScreen = system.LocalToScreen(moving->gameObject());
  if (!viewToScreen || !contentToScreen) return false;
  const Affine2D contentToView = viewToScreen->Inverse() * *contentToScreen;
  const UIRect rect = moving->Rect();
  const Vec2 a = contentToView.Apply(rect.Min());
  const Vec2 b = contentToView.Apply(rect.Max());
  bounds.view = view->Rect();
  // A mirroring transform swaps the corners, so the smaller one is picked on each axis and the
  // size stays non-negative.
  bounds.content = {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
  return true;
}

Vec2 ScrollRect::NormalizedPosition() {
  Bounds bounds;
  if (!Measure(bounds)) return {};
  const float x = Normalized(bounds.view.x, bounds.view.width, bounds.content.x, bounds.content.width);
  const float y = Normalized(bounds.view.y, bounds.view.height, bounds.content.y, bounds.content.height);
  // Normalized gives 0 for content that fits, but the vertical start is the top, which is 1.
  return {x, bounds.content.height <= bounds.view.height ? 1.0f : y};
}

void ScrollRect::SetNormalizedPosition(Vec2 position) {
  Bounds bounds;
  if (!Measure(bounds)) return;
  Vec2 delta;
  if (bounds.content.width > bounds.view.width) {
    // With a view at 0, 100 wide, and content 300 wide, position 0.5 wants the content's left edge
    // at -100.
    const float wanted =
        bounds.view.x - std::clamp(position.x, 0.0f, 1.0f) * (bounds.content.width - bounds.view.width);
    delta.x = wanted - bounds.content.x;
  }
  if (bounds.content.height > bounds.view.height) {
    const float wanted =
        bounds.view.y - std::clamp(position.y, 0.0f, 1.0f) * (bounds.content.height - bounds.view.height);
    delta.y = wanted - bounds.content.y;
  }
  // An axis that is switched off ignores the requested position, since MoveContent zeroes its
  // part.
  MoveContent(delta);
}

void ScrollRect::SetVerticalNormalizedPosition(float value) { SetNormalizedPosition({NormalizedPosition().x, value}); }

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
  SetNormalizedPosition({value, NormalizedPosition().y});
}

void ScrollRect::MoveContent(Vec2 delta) {
  Bounds bounds;
  RectTransform* moving = content.Get();
  if (moving == nullptr || !Measure(bounds)) return;
  const auto [lowX, highX] = Limits(bounds.view.x, bounds.view.x + bounds.view.width, bounds.content.x,
                                    bounds.content.x + bounds.content.width, false);
  const auto [lowY, highY] = Limits(bounds.view.y, bounds.view.y + bounds.view.height, bounds.content.y,
                                    bounds.content.y + bounds.content.height, true);
  // Clamping also pulls back content that lies outside its limits: with an upper limit of -10, a
  // delta of 0 becomes -10.
  const Vec2 applied{horizontal ? std::clamp(delta.x, lowX, highX) : 0.0f,
                     vertical ? std::clamp(delta.y, lowY, highY) : 0.0f};
  if (applied == Vec2{}) return;
  moving->anchoredPosition += applied;
  // The position is measured again after the move, so listeners get what was reached, not what was
  // asked for.
  onValueChanged.Invoke(NormalizedPosition());
}

void ScrollRect::OnBeginDrag(PointerEventData&) { dragging_ = true; }

void ScrollRect::OnDrag(PointerEventData& eventData) {
  RectTransform* view = Viewport();
  if (view == nullptr) return;
  const std::optional<Affine2D> viewToScreen = UISystem::Of(GetEngine()).LocalToScreen(view->gameObject());
  if (!viewToScreen) return;
  // The drag is a difference, not a point, so the viewport's offset on screen must not enter: at
  // two pixels per unit, 10 pixels become 5 units.
  MoveContent(viewToScreen->Inverse().ApplyVector(eventData.delta));
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::Register(ComponentRegistry& registry) {
  registry.Register<ScrollRect>("ScrollRect", [](FieldList<ScrollRect>& fields) {
    fields.Add("horizontal", &ScrollRect::horizontal).Add("vertical", &ScrollRect::vertical);
  });
}

}  // namespace engine
