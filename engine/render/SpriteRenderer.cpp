/*
 * Chooses what picture an object shows, places its rectangle around the object's origin and hands
 * the corners to the renderer. Resolve supplies the extent and texture, LocalCorners applies the
 * flips, and the transform then carries the corners to the world or the screen. Awake turns the
 * colour text from the data into the tint that Draw uses.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace engine {

std::shared_ptr<Sprite> SpriteRenderer::ResolvedSprite() {
  // An animator on the object decides the frame while it plays a controller.
  if (const auto* animator = GetComponent<Animator>(); animator != nullptr && animator->Enabled()) {
    // An animator without a current frame falls through to the sprite set directly, and then to
    // the path.
    if (std::shared_ptr<Sprite> frame = animator->CurrentSprite()) return frame;
  }
  if (sprite) return sprite;
  return spriteLookup_.Resolve(GetEngine(), spritePath, "SpriteRenderer", gameObject().Name());
}

// Tries a sprite, then a bare texture, then a plain rectangle of `size`. Without a renderer no
// texture is loaded, so a sprite still gives its extent but a texture path falls back to `size`.
SpriteRenderer::Picture SpriteRenderer::Resolve(Renderer* renderer) {
  Picture picture;
  if (std::shared_ptr<Sprite> shown = ResolvedSprite()) {
    const Vec2 extent = shown->SizeInWorldUnits();
    // Puts the pivot at the local origin: pivot (0.5, 0) with extent (2, 3) gives a box from (-1,
    // 0) to (1, 3).
    picture.min = {-shown->pivot.x * extent.x, -shown->pivot.y * extent.y};
    picture.max = picture.min + extent;
    picture.source = {static_cast<float>(shown->x), static_cast<float>(shown->y), static_cast<float>(shown->w),
                      static_cast<float>(shown->h)};
    // The picture holds a bare pointer that a deferred frame reads later, so the texture must stay
    // alive until EndFrame.
    if (renderer != nullptr) picture.texture = renderer->Textures().Load(shown->texturePath).get();
    return picture;
  }
  if (!texturePath.empty() && renderer != nullptr) {
    if (const Texture* texture = renderer->Textures().Load(texturePath).get()) {
      const Vec2 extent{static_cast<float>(texture->Width()) / pixelsPerUnit,
                        static_cast<float>(texture->Height()) / pixelsPerUnit};
      picture.texture = texture;
      picture.min = extent * -0.5f;
      picture.max = extent * 0.5f;
      return picture;
    }
  }
  picture.min = size * -0.5f;
  picture.max = size * 0.5f;
  return picture;
}

std::array<Vec2, 4> SpriteRenderer::LocalCorners(const Picture& picture) const {
  // Flips mirror about the origin, not the middle of the box: x from -1 to 3 becomes left 1 and
  // right -3. The corners keep their source order, which is what mirrors the image.
  const float left = flipX ? -picture.min.x : picture.min.x;
  const float right = flipX ? -picture.max.x : picture.max.x;
  const float bottom = flipY ? -picture.min.y : picture.min.y;
  const float top = flipY ? -picture.max.y : picture.max.y;
  return {Vec2{left, bottom}, Vec2{right, bottom}, Vec2{right, top}, Vec2{left, top}};
}

std::array<Vec2, 4> SpriteRenderer::WorldCorners(Renderer* renderer) {
  const Affine2D toWorld = transform().LocalToWorld();
  std::array<Vec2, 4> corners = LocalCorners(Resolve(renderer));
  for (Vec2& corner : corners) corner = toWorld.Apply(corner);
  return corners;
}

void SpriteRenderer::Awake() {
  // With no text, or text that does not parse, the colour already set is kept.
  if (colorText.empty()) return;
  if (auto parsed = Color::Parse(colorText)) {
    color = *parsed;
  } else {
    Log::Error("SpriteRenderer '" + gameObject().Name() + "': \"" + colorText + "\" is not a colour");
  }
}

void SpriteRenderer::Draw(Renderer& renderer, const Affine2D& worldToScreen) {
  Color tint = color;
  tint.a *= material.AlphaScale();
  if (tint.a <= 0.0f) return;
  const Picture picture = Resolve(&renderer);
  // Applied right to left, local to world and then world to screen. It uses the drawn placement,
  // as the camera matrix does, whereas WorldCorners uses LocalToWorld.
  const Affine2D toScreen = worldToScreen * transform().DrawnLocalToWorld();
  Quad corners = LocalCorners(picture);
  for (Vec2& corner : corners) corner = toScreen.Apply(corner);
  if (picture.texture != nullptr) {
    renderer.DrawQuad(*picture.texture, picture.source, corners, tint);
  } else {
    renderer.FillQuad(corners, tint);
  }
}

void SpriteRenderer::Register(ComponentRegistry& registry) {
  registry.Register<SpriteRenderer>("SpriteRenderer", [](FieldList<SpriteRenderer>& fields) {
    // "color" fills the text field, not the colour itself, so the data must be loaded before Awake
    // for it to take effect.
    fields.Add("sortingOrder", &SpriteRenderer::sortingOrder)
        .Add("spritePath", &SpriteRenderer::spritePath)
        .Add("texturePath", &SpriteRenderer::texturePath)
        .Add("color", &SpriteRenderer::colorText)
        .Add("flipX", &SpriteRenderer::flipX)
        .Add("flipY", &SpriteRenderer::flipY)
        .Add("size", &SpriteRenderer::size)
        .Add("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit);
  });
}

}  // namespace engine
