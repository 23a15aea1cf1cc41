/*
 * Draws a label through a cached texture of its glyphs. The text is parsed into runs, laid out in
 * pixels and rendered to a bitmap again when the key of what shapes it differs from the last one
 * drawn, so the public fields can be changed without any notification. Measuring uses the same
 * runs and settings but keeps its own cache, and LastLayout follows drawing, not measuring.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

void Text::SetLiteral(std::string literal) {
  text = std::move(literal);
  richText = false;
}

std::vector<TextRun> Text::Runs() const {
  const TextStyle base{static_cast<float>(fontSize), color.WithAlpha(1.0f), bold};
  return richText ? ParseRichText(text, base) : PlainText(text, base);
}

TextLayoutSettings Text::Settings(float pixelScale, float width, float height) const {
  TextLayoutSettings settings;
  settings.font = font;
  settings.pixelsPerUnit = pixelScale;
  settings.alignment = alignment;
  settings.lineSpacing = lineSpacing;
  settings.wrap = wrap;
  settings.width = width;
  settings.height = height;
  return settings;
}

// The colour enters with full alpha, as it does in Runs, so a fade reuses the texture; DrawGraphic
// multiplies the real alpha in.
Text::Key Text::MakeKey(float width, float height, float pixelScale) const {
  return {text,        font, fontSize, bold,   alignment,  richText,
          lineSpacing, wrap, width,    height, pixelScale, color.WithAlpha(1.0f)};
}

Vec2 Text::PreferredSize(float pixelScale) {
  const auto* rect = GetComponent<RectTransform>();
  const float width = rect != nullptr ? rect->Size().x : 0.0f;
  // The height is 0 in the key because it takes no part in the preferred size.
  const Key key = MakeKey(width, 0.0f, pixelScale);
  if (key == preferredKey_) return preferred_;
  const std::vector<TextRun> runs = Runs();
  // Width 0 measures the text unwrapped; when wrapping, a second layout at the rectangle's width
  // replaces only the height.
  const TextLayout unwrapped = LayoutText(runs, Settings(pixelScale, 0.0f, 0.0f));
  float height = unwrapped.contentHeight;
  if (wrap && width > 0.0f) height = LayoutText(runs, Settings(pixelScale, width, 0.0f)).contentHeight;
  preferredKey_ = key;
  // Layouts are in pixels: a content width of 300 at a scale of 2 is 150 canvas units.
  preferred_ = {unwrapped.contentWidth / pixelScale, height / pixelScale};
  return preferred_;
}

void Text::DrawGraphic(UIDrawContext& context) {
  const float scale = context.pixelScale > 0.0f ? context.pixelScale : 1.0f;
  const Key key = MakeKey(context.rect.width, context.rect.height, scale);
  if (!(key == drawnKey_) || !texture_) {
    drawnKey_ = key;
    drawnScale_ = scale;
    layout_ = LayoutText(Runs(), Settings(scale, context.rect.width, context.rect.height));
    image_ = RenderTextImage(layout_, font);
    texture_ = image_.bitmap.Empty() ? nullptr : std::make_shared<const Texture>(image_.bitmap, false);
  }
  if (!texture_) return;
  Color drawn = tint;
  drawn.a *= color.a * context.alpha;
  if (drawn.a <= 0.0f) return;
  const float left = context.rect.x + image_.x / scale;
  // Image offsets run down in pixels while the rectangle's y runs up: a rectangle from 0 to 100,
  // an offset of 10 and a scale of 2 put the top at 95.
  const float top = context.rect.y + context.rect.height - image_.y / scale;
  const float right = left + static_cast<float>(image_.bitmap.Width()) / scale;
  const float bottom = top - static_cast<float>(image_.bitmap.Height()) / scale;
  const Affine2D& m = context.toScreen;
  // The glyphs are drawn texel for pixel; on a whole-pixel corner each screen pixel meets the
  // middle of one texel, where at a fractional one rounding can repeat a row and drop the next
  // (and with it a thin stroke such as the short bar of "ㅏ").
  const Vec2 corner = m.Apply({left, top});
  // A corner at 10.4 shifts by -0.4, one at 10.6 by 0.4. All four corners take the same shift, so
  // the quad keeps its size.
  const Vec2 shift{std::round(corner.x) - corner.x, std::round(corner.y) - corner.y};
  context.renderer.DrawQuad(*texture_, {},
                            {m.Apply({left, bottom}) + shift, m.Apply({right, bottom}) + shift,
                             m.Apply({right, top}) + shift, corner + shift},
                            drawn);
}

void Text::Register(ComponentRegistry& registry) {
  registry.Register<Text>("Text", [](FieldList<Text>& fields) {
    AddGraphicFields(fields);
    fields.Add("text", &Text::text)
        .Add("font", &Text::font)
        .Add("fontSize", &Text::fontSize)
        .Add("bold", &Text::bold)
        .Add("alignment", &Text::alignment)
        .Add("richText", &Text::richText)
        .Add("lineSpacing", &Text::lineSpacing)
        .Add("wrap", &Text::wrap);
  });
}

}  // namespace engine
