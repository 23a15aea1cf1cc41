/*
 * Draws a picture, or just the filled part of it, inside an element's rectangle. DrawGraphic
 * chooses the texture and its source texels, narrows the area when the aspect is kept, then asks
 * FilledPieces which part of the unit square shows. Shapes stay in fractions, with y upwards,
 * until the last step turns them into screen pixels, so one geometry serves a rectangle of any
 * size. A rectangular part goes out as a single quad with a cut source, a radial one as a fan of
 * triangles.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// Where a ray from the centre of the unit square at `angle` (radians) leaves it.
Vec2 SquareEdge(float angle) {
  const Vec2 direction{std::cos(angle), std::sin(angle)};
  // The larger component meets a side of the square first. At 0 degrees the reach is 0.5 and the
  // point (1, 0.5); at 45 degrees it is about 0.707 and the point (1, 1). The larger of the two is
  // at least 0.7, so this cannot divide by zero.
  const float reach = 0.5f / std::max(std::fabs(direction.x), std::fabs(direction.y));
  return Vec2{0.5f, 0.5f} + direction * reach;
}

}  // namespace

void Image::SetFillAmount(float amount) { fillAmount = std::clamp(amount, 0.0f, 1.0f); }

std::shared_ptr<Sprite> Image::ResolvedSprite() {
  if (sprite) return sprite;
  return spriteLookup_.Resolve(GetEngine(), spritePath, "Image", gameObject().Name());
}

std::vector<std::vector<Vec2>> Image::FilledPieces() const {
  // Clamped here as well, because `fillAmount` is public and can be set without SetFillAmount.
  const float amount = type == ImageType::Filled ? std::clamp(fillAmount, 0.0f, 1.0f) : 1.0f;
  if (amount <= 0.0f) return {};
  if (type != ImageType::Filled || amount >= 1.0f) return {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
  if (fillMethod == FillMethod::Horizontal) {
    // An amount of 0.3 covers 0.7 to 1 from origin 1, and 0 to 0.3 from any other origin.
    const float from = fillOrigin == 1 ? 1.0f - amount : 0.0f;
    return {{{from, 0}, {from + amount, 0}, {from + amount, 1}, {from, 1}}};
  }
  if (fillMethod == FillMethod::Vertical) {
    const float from = fillOrigin == 1 ? 1.0f - amount : 0.0f;
    return {{{0, from}, {1, from}, {1, from + amount}, {0, from + amount}}};
  }
  // Radial: a fan of triangles from the centre, each ending at the next corner or the end.
  constexpr float PI = std::numbers::pi_v<float>;
  static constexpr float START[4] = {-0.5f * PI, 0.0f, 0.5f * PI, PI};  // bottom, right, top, left
  const float start = START[std::clamp(fillOrigin, 0, 3)];
  // Angles grow anticlockwise, so a clockwise sweep is negative: 0.25 from the bottom runs from
  // -90 to -180 degrees, the lower left quarter. The early returns above keep the sweep from being
  // zero, which the divisions below rely on.
  const float sweep = 2.0f * PI * amount * (fillClockwise ? -1.0f : 1.0f);
  std::vector<float> angles{start};
  // Corners lie at odd multiples of 45 degrees.
  for (int k = -8; k <= 8; ++k) {
    const float corner = (static_cast<float>(k) + 0.5f) * 0.5f * PI;
    // The corner's place along the sweep, 0 at its start and 1 at its end. Dividing by the signed
    // sweep makes the same test work in both directions.
    const float t = (corner - start) / sweep;
    if (t > 0.0f && t < 1.0f) angles.push_back(corner);
  }
  // Corners were added by rising angle, but a clockwise sweep meets them in falling order. The
  // start stays first.
  std::sort(angles.begin() + 1, angles.end(),
            [&](float a, float b) { return (a - start) / sweep < (b - start) / sweep; });
  angles.push_back(start + sweep);
  std::vector<std::vector<Vec2>> pieces;
  const Vec2 centre{0.5f, 0.5f};
  for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
    // No slice passes a corner, so its outer edge lies on one side of the square and the triangle
    // covers it exactly. A quarter from the bottom gives two triangles that meet at the corner.
    pieces.push_back({centre, SquareEdge(angles[i]), SquareEdge(angles[i + 1])});
  }
  return pieces;
}

void Image::DrawGraphic(UIDrawContext& context) {
  const Color drawn = DrawColor(context.alpha);
  if (drawn.a <= 0.0f) return;
  UIRect area = context.rect;
  const Texture* texture = nullptr;
  TexelRect source;
  if (std::shared_ptr<Sprite> shown = ResolvedSprite()) {
    texture = context.renderer.Textures().Load(shown->texturePath).get();
    source = {static_cast<float>(shown->x), static_cast<float>(shown->y), static_cast<float>(shown->w),
              static_cast<float>(shown->h)};
  } else if (!texturePath.empty()) {
    texture = context.renderer.Textures().Load(texturePath).get();
    if (texture != nullptr)
      source = {0.0f, 0.0f, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
  }
  // Also reached when a named picture did not load; the solid rectangle then fills the whole area,
  // whatever `preserveAspect` says.
  if (texture == nullptr) {
    texture = Texture::White().get();
    source = {0.0f, 0.0f, 1.0f, 1.0f};
  } else if (preserveAspect && source.w > 0.0f && source.h > 0.0f && area.width > 0.0f && area.height > 0.0f) {
    const float aspect = source.w / source.h;
    // The area is wider than the picture, so the height stays: a square picture in 200 x 100
    // becomes 100 wide and moves 50 right.
    if (area.width / area.height > aspect) {
      const float width = area.height * aspect;
      area.x += 0.5f * (area.width - width);
      area.width = width;
    } else {
      const float height = area.width / aspect;
      area.y += 0.5f * (area.height - height);
      area.height = height;
    }
  }
  const auto toScreen = [&](Vec2 unit) {
    return context.toScreen.Apply({area.x + unit.x * area.width, area.y + unit.y * area.height});
  };
  const Quad whole{toScreen({0, 0}), toScreen({1, 0}), toScreen({1, 1}), toScreen({0, 1})};
  const std::vector<std::vector<Vec2>> pieces = FilledPieces();
  if (pieces.empty()) return;
  if (pieces.size() == 1 && pieces[0].size() == 4) {
    // A rectangle of the picture: the matching part of the texture on its own quad.
    const std::vector<Vec2>& part = pieces[0];
    // Texels count down from the top while fractions count up, so the part's top edge sets the
    // source's y. A vertical fill of 0.25 from the bottom starts three quarters down the source.
    const TexelRect cut{source.x + part[0].x * source.w, source.y + (1.0f - part[2].y) * source.h,
                        (part[1].x - part[0].x) * source.w, (part[2].y - part[0].y) * source.h};
    context.renderer.DrawQuad(*texture, cut,
                              {toScreen(part[0]), toScreen(part[1]), toScreen(part[2]), toScreen(part[3])}, drawn);
    return;
  }
  for (const std::vector<Vec2>& piece : pieces) {
    std::vector<Vec2> screen;
    for (Vec2 point : piece) screen.push_back(toScreen(point));
    context.renderer.DrawQuadPiece(*texture, source, whole, screen, drawn);
  }
}

void Image::Register(ComponentRegistry& registry) {
  registry.Register<Image>("Image", [](FieldList<Image>& fields) {
    AddGraphicFields(fields);
    fields.Add("spritePath", &Image::spritePath)
        .Add("texturePath", &Image::texturePath)
        .Add("type", &Image::type)
        .Add("fillMethod", &Image::fillMethod)
        .Add("fillOrigin", &Image::fillOrigin)
        .Add("fillAmount", &Image::fillAmount)
        .Add("fillClockwise", &Image::fillClockwise)
        .Add("preserveAspect", &Image::preserveAspect);
  });
}

}  // namespace engine
