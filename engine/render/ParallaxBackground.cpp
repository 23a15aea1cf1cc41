#include "engine/render/ParallaxBackground.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Camera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// How far the picture's centre sits from the camera's along one axis: it slides against the
// camera's offset from the anchor by `parallax`, more slowly where the camera's `travel` (0 when
// unknown) needs more than the picture's `room`, and never beyond that room.
float SlideAlong(float cameraOffset, float parallax, float room, float travel) {
  const float factor = travel > 0.0f ? std::min(parallax, room / travel) : parallax;
  return std::clamp(-cameraOffset * factor, -room, room);
}

}  // namespace

WorldBounds ParallaxBackground::Placement(const Camera& camera, float pictureAspect) const {
  const Vec2 viewHalf{camera.orthographicSize * camera.Aspect(), camera.orthographicSize};
  // Cover the view, then leave `parallax` of it as room to slide on every side.
  const float coverHalfHeight = std::max(viewHalf.y, viewHalf.x / pictureAspect) * (1.0f + parallax);
  const Vec2 pictureHalf{coverHalfHeight * pictureAspect, coverHalfHeight};
  const Vec2 room = pictureHalf - viewHalf;

  const Vec2 cameraAt = camera.transform().DrawnPosition().XY();
  Vec2 anchor = transform().DrawnPosition().XY();
  Vec2 travel;  // how far the camera can move from the anchor each way; 0 where unknown
  if (const auto* follow = camera.GetComponent<FollowCamera>(); follow != nullptr && follow->Confiner()) {
    const WorldBounds& bounds = *follow->Confiner();
    anchor = bounds.Center();
    const Vec2 boundsHalf = bounds.Size() * 0.5f;
    travel = {std::max(0.0f, boundsHalf.x - viewHalf.x), std::max(0.0f, boundsHalf.y - viewHalf.y)};
  }
  const Vec2 offset = cameraAt - anchor;
  const Vec2 centre = cameraAt + Vec2{SlideAlong(offset.x, parallax, room.x, travel.x),
                                      SlideAlong(offset.y, parallax, room.y, travel.y)};
  return {centre - pictureHalf, centre + pictureHalf};
}

void ParallaxBackground::Awake() {
  if (parallax < 0.0f || parallax > 1.0f) {
    Log::Error("ParallaxBackground '" + gameObject().Name() + "': parallax " + std::to_string(parallax) +
               " is outside 0 to 1; clamped");
    parallax = std::clamp(parallax, 0.0f, 1.0f);
  }
  if (colorText.empty()) return;
  if (auto parsed = Color::Parse(colorText)) {
    color = *parsed;
  } else {
    Log::Error("ParallaxBackground '" + gameObject().Name() + "': \"" + colorText + "\" is not a colour");
  }
}

void ParallaxBackground::Draw(Renderer& renderer, const Affine2D& worldToScreen) {
  const Camera* camera = Camera::Main();
  const std::shared_ptr<Sprite> picture =
      picture_.Resolve(GetEngine(), spritePath, "ParallaxBackground", gameObject().Name());
  if (camera == nullptr || picture == nullptr || picture->w <= 0 || picture->h <= 0 || color.a <= 0.0f) return;
  const Texture* texture = renderer.Textures().Load(picture->texturePath).get();
  if (texture == nullptr) return;
  const WorldBounds placed = Placement(*camera, static_cast<float>(picture->w) / static_cast<float>(picture->h));
  const Quad corners{worldToScreen.Apply(placed.min), worldToScreen.Apply({placed.max.x, placed.min.y}),
                     worldToScreen.Apply(placed.max), worldToScreen.Apply({placed.min.x, placed.max.y})};
  const TexelRect source{static_cast<float>(picture->x), static_cast<float>(picture->y), static_cast<float>(picture->w),
                         static_cast<float>(picture->h)};
  renderer.DrawQuad(*texture, source, corners, color);
}

void ParallaxBackground::Register(ComponentRegistry& registry) {
  registry.Register<ParallaxBackground>("ParallaxBackground", [](FieldList<ParallaxBackground>& fields) {
    fields.Add("sortingOrder", &ParallaxBackground::sortingOrder)
        .Add("spritePath", &ParallaxBackground::spritePath)
        .Add("parallax", &ParallaxBackground::parallax)
        .Add("color", &ParallaxBackground::colorText);
  });
}

}  // namespace engine
